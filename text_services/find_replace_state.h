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
struct FindReplaceState
{
    // What the dialog was opened with. Its texts are Unicode, as typed.
    platform::FindReplaceRecord DialogRecord;
    // The open dialog; null once it has closed.
    QPointer<platform::FindReplaceDialog> DialogHandle;
    // The control the search operations search and edit; set when a dialog opens, released when
    // it closes.
    QPointer<platform::RichTextBox> TargetControl;
    // The dialog's buttons; null where it has no such button (the Find dialog has no Replace and
    // no Replace All).
    QPointer<QAbstractButton> FindNextButton;
    QPointer<QAbstractButton> CancelButton;
    QPointer<QAbstractButton> ReplaceButton;
    QPointer<QAbstractButton> ReplaceAllButton;
    // What stands between the action buttons and their own handling while they are routed.
    QPointer<FindButtonHook> ButtonHook;

    // True while the open dialog is the Replace dialog.
    bool IsReplaceDialog() const;
    // Empty, as at start-up: an open dialog goes without its teardown.
    void reset();
};

FindReplaceState &findReplaceState();

} // namespace text_services::Module1
