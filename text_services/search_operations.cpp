/*
 * Carries out Find Next, Replace and Replace All on the control held in the shared find and
 * replace state. Each one does nothing without a target; otherwise it focuses the control, works
 * forward from its selection and reports in a message box when there is something to tell. The
 * selection is what links one press to the next: a match that is found becomes the selection,
 * which the next Replace may replace and the next search starts behind.
 */
#include "text_services/search_operations.h"

#include "base/out_of_memory.h"
#include "base/program_name.h"
#include "text_services/document_text_source.h"
#include "text_services/find_replace_state.h"
#include "text_services/forward_search.h"
#include "platform/dialogs/message_box.h"
#include "platform/control/rich_text_box.h"

#include <QApplication>

#include <new>
#include <vector>

namespace text_services::Module1 {

namespace {

using platform::MessageIcon;
using platform::RichTextBox;
using text_services::DocumentTextSource;
using text_services::ForwardSearch;
using text_services::SearchPattern;

void showMessage(const QString &text,
                 MessageIcon icon,
                 RichTextBox &target,
                 const QString &title = "Find")
{
    // Over the dialog that was pressed, which then keeps the keyboard.
    QWidget *active = QApplication::activeWindow();
    platform::MsgBox(text, title, icon, active ? active : target.window());
}

void showAtEnd(RichTextBox &target)
{
    showMessage("At End of text.", MessageIcon::Information, target);
}

// Looks at the text around the selection as well: with whole word on, "cat" selected inside
// "concatenate" is no match and is left alone.
bool selectionIsMatch(RichTextBox &target, const SearchPattern &pattern)
{
    if (target.SelLength() == 0)
        return false;
    const DocumentTextSource source(target);
    return ForwardSearch(source, pattern).matchesAt(target.SelStart(), target.SelLength());
}

// Selects the first match after the selection; false when there is none.
bool selectNextMatch(RichTextBox &target, const SearchPattern &pattern)
{
    const DocumentTextSource source(target);
    // Starts behind the selection, so a match just found is not found again: one selected at 4
    // with length 3 sends the search on from 7.
    const std::optional<int> start
        = ForwardSearch(source, pattern).find(target.SelStart() + target.SelLength());
    if (!start)
        return false;
    target.setSelStart(*start);
    target.setSelLength(pattern.length());
    return true;
}

} // namespace

void FindNext(const QString &findText, bool wholeWord, bool matchCase, bool down)
{
    RichTextBox *target = findReplaceState().TargetControl;
    if (!target)
        return;
    target->SetFocus();
    // Only the Find dialog turns down an upward search; from the Replace dialog, down is ignored
    // and the search runs forward.
    if (!down && !findReplaceState().IsReplaceDialog()) {
        showMessage("I DIDNT CODE A BACKWARDS SEARCH ;-)", MessageIcon::Information, *target);
        return;
    }
    if (!selectNextMatch(*target, SearchPattern(findText, wholeWord, matchCase)))
        showMessage("Cannot find \"" + findText + "\".", MessageIcon::Warning, *target);
}

void ReplaceNext(const QString &findText,
                 const QString &replacement,
                 bool wholeWord,
                 bool matchCase)
{
    RichTextBox *target = findReplaceState().TargetControl;
    if (!target)
        return;
    target->SetFocus();
    const SearchPattern pattern(findText, wholeWord, matchCase);
    if (selectionIsMatch(*target, pattern))
        target->setSelText(replacement);
    // Builds a new source, so the search reads the text as it stands after the replacement above.
    if (!selectNextMatch(*target, pattern))
        showAtEnd(*target);
    target->SetFocus();
}

void ReplaceAll(const QString &findText, const QString &replacement, bool wholeWord, bool matchCase)
{
    RichTextBox *target = findReplaceState().TargetControl;
    if (!target)
        return;
    target->SetFocus();
    const SearchPattern pattern(findText, wholeWord, matchCase);
    // Text as Qt holds it has other characters for breaks and table marks, so a needle with "\n"
    // or "\t" needs the converted text. heldText() is then empty.
    const bool findsBreaks = pattern.needle().contains(u'\n') || pattern.needle().contains(u'\t');
    const DocumentTextSource source(*target,
                                    target->SelStart(),
                                    findsBreaks ? DocumentTextSource::Breaks::AsNewLines
                                                : DocumentTextSource::Breaks::AsHeld);
    ForwardSearch search(source, pattern);
    // Finding the matches changes nothing, and the replacing is undone whole should memory run
    // out part-way.
    base::Result<void> replaced;
    try {
        // All starts are collected before the first edit, so they are offsets into the unchanged
        // text.
        const std::vector<int> starts
            = search.replaceAllStarts(target->SelStart(), target->SelLength(), replacement);
        // One edit per match, so that the text between the matches keeps its formatting.
        replaced = target->replaceRanges(
            starts, search.pattern().length(), replacement, source.heldText());
    } catch (const std::bad_alloc &) {
        // Turned into an ordinary failure, so that running out of memory is reported by the same
        // message as a refusal from replaceRanges.
        replaced = base::Failure{base::outOfMemoryReason()};
    }
    if (replaced)
        showAtEnd(*target);
    else
        showMessage("Cannot replace all.\n\n" + replaced.error(),
                    MessageIcon::Warning,
                    *target,
                    base::ProgramName);
    target->SetFocus();
}

} // namespace text_services::Module1
