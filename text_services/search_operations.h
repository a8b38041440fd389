#pragma once

class QString;

namespace text_services::Module1 {

// The three operations behind the Find and Replace dialogs' buttons. Each acts on the module
// state's TargetControl with the values read from the dialog at the press, searches forward only
// from just after the selection, and keeps nothing from one press to the next. A selection is
// replaced only when it is itself a match.

void FindNext(const QString &findText, bool wholeWord, bool matchCase, bool down);
void ReplaceNext(const QString &findText,
                 const QString &replacement,
                 bool wholeWord,
                 bool matchCase);
// Replaces every match from the selection on, as repeated Replace presses would, in one edit
// that one undo takes back.
void ReplaceAll(const QString &findText,
                const QString &replacement,
                bool wholeWord,
                bool matchCase);

} // namespace text_services::Module1
