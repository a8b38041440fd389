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

// While one lives, a box with OK alone is shown modal as ever, but MsgBox returns at once, as its
// answer is known, and the box goes when it is closed. Work that runs the events on its own
// between its parts (a load) keeps one for each turn: a box shown in an event loop of its own,
// nested in that turn, would hold the work until it closed.
class BoxesUnwaited
{
public:
    BoxesUnwaited();
    ~BoxesUnwaited();
    BoxesUnwaited(const BoxesUnwaited &) = delete;
    BoxesUnwaited &operator=(const BoxesUnwaited &) = delete;
};

// Tests observe and answer message boxes through this: while a handler is set, it receives each
// call instead of a real box being shown, and gives the answer.
using MessageBoxHandler = std::function<MessageAnswer(const MessageBoxCall &)>;
void setMessageBoxHandler(MessageBoxHandler handler);

} // namespace platform
