/*
 * Shows a message or question in one of three ways and returns the answer. A handler, when set,
 * answers in place of a real box; otherwise an OK box is shown without waiting while a
 * BoxesUnwaited object lives, and anything else runs in exec() until it is closed. The handler and
 * the count of live scopes are function-local statics that MsgBox() reads at each call.
 */
#include "platform/dialogs/message_box.h"

#include <QMessageBox>

namespace platform {

// Messages are the window's thread's alone, as every widget is: no lock.
static MessageBoxHandler &messageBoxHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

void setMessageBoxHandler(MessageBoxHandler handler)
{
    messageBoxHandler() = std::move(handler);
}

static int &boxesUnwaited()
{
    // A count, not a flag, so scopes may nest: with two alive, the end of the inner one leaves 1
    // and boxes stay unwaited.
    static int scopes = 0;
    return scopes;
}

BoxesUnwaited::BoxesUnwaited()
{
    ++boxesUnwaited();
}

BoxesUnwaited::~BoxesUnwaited()
{
    --boxesUnwaited();
}

static QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

MessageAnswer MsgBox(const QString &text,
                     const QString &title,
                     MessageIcon icon,
                     QWidget *parent,
                     MessageButtons buttons)
{
    // An empty std::function tests false, so setting one brings the real boxes back.
    if (const MessageBoxHandler &handler = messageBoxHandler())
        return handler({text, title, icon, buttons});
    if (buttons == MessageButtons::Ok && boxesUnwaited() > 0) {
        // On the heap because it outlives this call; WA_DeleteOnClose frees it.
        auto *box = new QMessageBox(toQtIcon(icon), title, text, QMessageBox::Ok, parent);
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // As exec() shows it.
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        return MessageAnswer::Ok;
    }
    if (buttons == MessageButtons::Ok) {
        QMessageBox box(toQtIcon(icon), title, text, QMessageBox::Ok, parent);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return MessageAnswer::Ok;
    }
    QMessageBox box(toQtIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace platform
