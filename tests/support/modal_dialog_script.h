#pragma once

#include <QTimer>

#include <functional>
#include <vector>

class QWidget;

namespace testsupport {

// Answers modal dialogs from the event loop while a call that shows them runs: each time a
// modal widget is open, the next step gets it. A modal widget still open when the steps have run
// out is rejected and counted, so a test cannot hang.
class ModalDialogScript
{
public:
    using Step = std::function<void(QWidget *modal)>;
    explicit ModalDialogScript(std::vector<Step> steps);

    int stepsLeft() const { return int(m_steps.size() - m_next); }
    int unexpectedDialogs() const { return m_unexpected; }

private:
    void poll();

    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_unexpected = 0;
    QTimer m_timer;
};

} // namespace testsupport
