#pragma once

#include <QPointer>

namespace platform {
class RichTextBox;
}

// The code module of the text services: find and replace, and the spelling round trip.
namespace Module1 {

// The module state of find and replace: one instance for the program, describing the most
// recently opened dialog.

// The control the search operations search and edit; set when a dialog opens, released when it
// closes.
extern QPointer<platform::RichTextBox> TargetControl;
// True while the open dialog is the Replace dialog.
extern bool IsReplaceDialog;

} // namespace Module1
