/*
 * Polls every 5 ms for an active modal widget, as a timer can still fire inside the nested event
 * loop of a blocking dialog call.
 */
#include "support/modal_dialog_script.h"

#include <QApplication>
#include <QDialog>

namespace testsupport {

ModalDialogScript::ModalDialogScript(std::vector<Step> steps)
    : m_steps(std::move(steps))
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
    m_timer.start();
}

void ModalDialogScript::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (m_next < m_steps.size()) {
        // A step that leaves its widget open passes that same widget to the next step at the
        // following poll.
        m_steps[m_next++](modal);
        return;
    }
    ++m_unexpected;
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

} // namespace testsupport
