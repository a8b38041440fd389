#include "support/modal_dialog_script.h"

#include <QApplication>
#include <QDialog>

namespace testsupport {

namespace {

constexpr char ScriptedProperty[] = "testsupportScripted";

} // namespace

ModalDialogScript::ModalDialogScript(std::function<void(QDialog &)> script)
    : m_script(std::move(script))
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
    m_timer.start();
}

void ModalDialogScript::poll()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || dialog->property(ScriptedProperty).toBool())
        return;
    dialog->setProperty(ScriptedProperty, true);
    ++m_dialogsSeen;
    m_script(*dialog);
}

} // namespace testsupport
