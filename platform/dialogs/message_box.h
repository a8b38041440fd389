#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

enum class MessageIcon { None, Information, Warning, Critical };

// OK alone, or a question: Yes and No, with No the default so that Enter risks nothing.
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct MessageBoxCall
{
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// A modal message box; returns the button pressed (No when a question is closed). Its text is
// always shown as plain text, since it may carry a find text or a file name.
MessageAnswer MsgBox(const QString &text,
                     const QString &title,
                     MessageIcon icon,
                     QWidget *parent = nullptr,
                     MessageButtons buttons = MessageButtons::Ok);

// Tests observe and answer message boxes through this: while a handler is set, it receives each
// call instead of a real box being shown, and gives the answer.
using MessageBoxHandler = std::function<MessageAnswer(const MessageBoxCall &)>;
void setMessageBoxHandler(MessageBoxHandler handler);

} // namespace platform
