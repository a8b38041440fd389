#pragma once

#include <QPointer>
#include <QTimer>

#include <functional>

class QDialog;

namespace testsupport {

// While it lives, runs script once on each modal dialog that opens, from inside the dialog's own
// event loop; the script must close the dialog.
class ModalDialogScript
{
public:
    explicit ModalDialogScript(std::function<void(QDialog &)> script);
    ModalDialogScript(const ModalDialogScript &) = delete;
    ModalDialogScript &operator=(const ModalDialogScript &) = delete;

    int dialogsSeen() const { return m_dialogsSeen; }

private:
    void poll();

    std::function<void(QDialog &)> m_script;
    QTimer m_timer;
    int m_dialogsSeen = 0;
};

} // namespace testsupport
