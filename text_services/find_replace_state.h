#pragma once

#include "platform/dialogs/find_replace_dialog.h"

#include <QPointer>

class QAbstractButton;

namespace platform {
class RichTextBox;
}

// The code module of the text services: find and replace, and the spelling round trip.
namespace text_services::Module1 {

class FindButtonHook;

// The module state of find and replace: one instance for the program, describing the most
// recently opened dialog.

// What the dialog was opened with. Its texts are Unicode, as typed.
extern platform::FindReplaceRecord DialogRecord;
// The open dialog; null once it has closed.
extern QPointer<platform::FindReplaceDialog> DialogHandle;
// True while the open dialog is the Replace dialog.
extern bool IsReplaceDialog;
// The control the search operations search and edit; set when a dialog opens, released when it
// closes.
extern QPointer<platform::RichTextBox> TargetControl;
// The dialog's buttons; null where it has no such button (the Find dialog has no Replace and no
// Replace All).
extern QPointer<QAbstractButton> FindNextButton;
extern QPointer<QAbstractButton> CancelButton;
extern QPointer<QAbstractButton> ReplaceButton;
extern QPointer<QAbstractButton> ReplaceAllButton;
// What stands between the action buttons and their own handling while they are routed.
extern QPointer<FindButtonHook> ButtonHook;

} // namespace text_services::Module1
