#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

enum class MessageIcon { None, Information, Warning, Critical };

struct MessageBoxCall
{
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
};

// A modal message box with one OK button. Its text is always shown as plain text, since it may
// carry a find text or a file name.
void MsgBox(const QString &text, const QString &title, MessageIcon icon, QWidget *parent = nullptr);

// Tests observe and answer message boxes through this: while a handler is set, it receives each
// call instead of a real box being shown.
using MessageBoxHandler = std::function<void(const MessageBoxCall &)>;
void setMessageBoxHandler(MessageBoxHandler handler);

} // namespace platform
