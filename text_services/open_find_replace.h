#pragma once

#include "platform/dialogs/find_replace_dialog.h"

#include <QString>

class QWidget;

namespace platform {
class RichTextBox;
}

namespace text_services::Module1 {

// Opens the Find dialog (mode 0) or the Replace dialog (any other mode), modeless and owned by
// owner, with target as the control its buttons act on, Down selected, and its buttons hooked.
// A dialog of the same kind that is already open is brought forward instead; one of the other
// kind is closed first.
void OpenFindReplace(int mode,
                     QWidget *owner,
                     platform::RichTextBox *target,
                     const QString &initialFindText = {},
                     const QString &initialReplacement = {},
                     platform::FindReplaceFlags flags = {});

} // namespace text_services::Module1
