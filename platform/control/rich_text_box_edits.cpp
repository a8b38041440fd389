// The control's edits of many places at once, and the undo step that groups edits.
#include "platform/control/rich_text_box.h"

#include "base/out_of_memory.h"
#include "rtf/document_styles.h"
#include "rtf/document_text.h"
#include "platform/control/hidden_text_mask.h"
#include "platform/control/paragraph_direction.h"
#include "platform/control/replacement_stretches.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <new>
#include <vector>

#include <sys/mman.h>

namespace platform {

RichTextBox::EditBlock::EditBlock(RichTextBox &box)
    : m_cursor(box.document())
{
    m_cursor.beginEditBlock();
}

RichTextBox::EditBlock::~EditBlock()
{
    m_cursor.endEditBlock();
}

QString RichTextBox::textAt(int start, int length) const
{
    return rtf::documentText(*document(), start, start + length);
}

QFont RichTextBox::documentFont() const
{
    return document()->defaultFont();
}

// Laying the text out again is what costs most of a large edit, and the control would do it at once
// for the whole changed range and again to show the caret. Both ways round it are here.
//
// With a null page size the layout lays nothing out during the edit (the control's own only
// estimates the changed paragraphs), and setting the size back has it laid out again lazily,
// from the visible part on. Whatever moves the view must do so
// before the edit, while the layout is still valid. (Loading a file this way measured five times
// slower than the way of replaceContent below.)
void RichTextBox::editWithLazyLayout(const std::function<void()> &edit)
{
    QTextDocument &edited = *document();
    const QSizeF pageSize = edited.pageSize();
    // QSizeF() is (-1, -1), which does not suspend it.
    edited.setPageSize(QSizeF(0, 0));
    const auto restore = qScopeGuard([&] { edited.setPageSize(pageSize); });
    edit();
}

namespace {

// Qt's text document does not survive running out of memory inside its own edits (it follows the
// null pointer it got), so an edit that may need more than is left is refused before it starts:
// room for a document of that many characters, twice over as its text buffer doubles, and as
// much again for paragraphs, the undo step and what is built to be inserted. The room is only
// reserved, never touched, so this costs nothing when it is there.
bool roomFor(qsizetype characters)
{
    const auto bytes = size_t(4 * characters) * sizeof(QChar) + (size_t(1) << 20);
    void *room
        = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        return false;
    ::munmap(room, bytes);
    return true;
}

} // namespace

// Qt's edits go into one undo step as they are made, so undoing that step is the one way back
// from an edit that ran out of memory part-way; its redo would give the half-made edit back.
base::Result<void>
RichTextBox::editOrUndo(QTextCursor &cursor, qsizetype inserted, const std::function<void()> &edit)
{
    QTextDocument &edited = *document();
    if (!roomFor(edited.characterCount() + inserted))
        return base::Failure{base::outOfMemoryReason()};
    const int stepsBefore = edited.availableUndoSteps();
    const auto undoPart = [&] {
        cursor.endEditBlock();
        if (edited.availableUndoSteps() > stepsBefore)
            edited.undo();
        edited.clearUndoRedoStacks(QTextDocument::RedoStack);
    };
    cursor.beginEditBlock();
    try {
        edit();
    } catch (const std::bad_alloc &) {
        undoPart();
        return base::Failure{base::outOfMemoryReason()};
    } catch (const SlicedLoad::Cancelled &) {
        undoPart();
        return base::Failure{QString(), SlicedLoad::CancelledNumber};
    }
    cursor.endEditBlock();
    return {};
}

namespace {

// Edits of a Replace All between two looks at whether its progress is due: some tenths of a
// millisecond.
constexpr size_t ProgressEvery = 64;

} // namespace

base::Result<void> RichTextBox::replaceRanges(std::span<const int> starts,
                                              int length,
                                              const QString &text,
                                              QStringView heldText)
{
    if (refusedWhileLoading())
        return base::Failure{SlicedLoad::stillLoading()};
    if (starts.empty())
        return {};
    std::vector<ReplacementStretch> stretches;
    try {
        stretches = replacementStretches(*document(), starts, length);
    } catch (const std::bad_alloc &) {
        return base::Failure{base::outOfMemoryReason()};
    }
    // The last range is selected first, so the view goes there while the layout is still valid.
    // The control's own cursor follows the edits and ends just after the last replacement.
    setSelStart(starts.back());
    setSelLength(length);
    // The layout is suspended during the edits, so the text area shows what it showed before.
    LongWork work(*this, Work::Replacing, LongWork::TextArea::Frozen);
    base::Result<void> replaced;
    editWithLazyLayout([&] {
        const int growth = int(text.size()) - length;
        QTextCursor cursor(document());
        const QScopedValueRollback deriving(m_editDerivesDirections, true);
        const qsizetype inserted = qsizetype(starts.size()) * text.size();
        InsertedFormats formats(*document());
        replaced = editOrUndo(cursor, inserted, [&] {
            int shift = 0;
            bool cleared = false;
            size_t edits = 0;
            for (const ReplacementStretch &stretch : stretches) {
                const int from = starts[stretch.first] + shift;
                cursor.setPosition(from);
                // Qt resets every laid-out line of a paragraph on each edit of it; without its
                // lines after the first edit, a long paragraph no longer costs its line count per
                // edit.
                cleared = stretch.followsInParagraph && cleared;
                if (stretch.followsInParagraph && !cleared) {
                    cursor.block().clearLayout();
                    cleared = true;
                }
                cursor.setPosition(starts[stretch.last] + shift + length, QTextCursor::KeepAnchor);
                QString rebuilt = text;
                if (stretch.last > stretch.first) {
                    QStringView original
                        = heldText.mid(starts[stretch.first], cursor.selectionEnd() - from);
                    // Hidden text never stands in a stretch of one format around matches, but
                    // should it, it is read as it is.
                    QString read;
                    if (original.size() < cursor.selectionEnd() - from
                        || original.contains(HiddenCharacter)) {
                        read = cursor.selectedText();
                        original = read;
                    }
                    for (size_t range = stretch.first + 1; range <= stretch.last; ++range) {
                        const int gapStart = starts[range - 1] + length - starts[stretch.first];
                        rebuilt += original.mid(gapStart,
                                                starts[range] - starts[stretch.first] - gapStart);
                        rebuilt += text;
                    }
                }
                if (stretch.formatIndex >= 0)
                    cursor.insertText(rebuilt, formats.format(stretch.formatIndex));
                else
                    cursor.insertText(rebuilt);
                shift += int(stretch.last - stretch.first + 1) * growth;
                // Asking the clock at each of many small edits costs more than some of them.
                if (++edits % ProgressEvery == 0)
                    work.progress(double(stretch.last + 1) / double(starts.size()));
            }
            deriveDirectionsAfterReplacing(*document(), starts.front(), cursor.position(), text);
        });
    });
    return replaced;
}

namespace {

// The document's direction is left to right, so that no layout scans paragraph text to guess
// one; a paragraph whose text starts right to left says so in its format instead, once, here.
void markRightToLeftParagraphs(QTextDocument &document, bool mayHoldRightToLeft)
{
    // Reading each paragraph's text back costs a tenth of a load of short lines.
    if (!mayHoldRightToLeft)
        return;
    deriveLoadedParagraphDirections(document);
}

} // namespace

void RichTextBox::emptyAfterPart(QTextCursor &cursor)
{
    cursor.endEditBlock();
    document()->clear();
    setTextCursor(QTextCursor(document()));
    chooseLayout();
}

base::Result<void> RichTextBox::replaceContent(History history,
                                               qsizetype inserted,
                                               const ContentInsertion &insert,
                                               LongWork *work)
{
    QTextDocument &replaced = *document();
    QTextCursor cursor(&replaced);
    const QScopedValueRollback deriving(m_editDerivesDirections, true);
    // What is built so far is shown from the start: the caret goes there before the layout takes
    // in the first part, and stays where the user then puts it.
    bool shownFromStart = false;
    // Inside the edit, the first paragraph's layout still holds the line of the empty document,
    // by which the control would place the caret: shaping the paragraph's whole new text.
    const auto caretToStart = [&] {
        replaced.firstBlock().clearLayout();
        setTextCursor(QTextCursor(&replaced));
    };
    const rtf::BetweenParts showPart = [&](double share) {
        if (!work)
            return;
        if (!std::exchange(shownFromStart, true))
            caretToStart();
        cursor.endEditBlock();
        const auto rejoin = qScopeGuard([&] { cursor.joinPreviousEditBlock(); });
        work->progress(share);
        if (m_load)
            m_load->runEvents();
    };
    if (history == History::OneUndoStep) {
        const base::Result<void> edited = editOrUndo(cursor, inserted, [&] {
            cursor.select(QTextCursor::Document);
            cursor.removeSelectedText();
            // What replaces the document starts from nothing of it: a plain-text file takes
            // neither its styles and properties nor its first paragraph's format.
            rtf::setStylesAndInfo(replaced, {});
            cursor.setBlockFormat(QTextBlockFormat());
            cursor.setBlockCharFormat(QTextCharFormat());
            markRightToLeftParagraphs(replaced, insert(cursor, showPart));
        });
        if (edited && !shownFromStart)
            setTextCursor(QTextCursor(&replaced));
        chooseLayout();
        return edited;
    }
    // Cleared inside the edit block, as QTextDocument::setPlainText does, the change reads as a
    // new document, which the layout then does in steps instead of all at once before the call
    // returns: fifteen times faster on a 10 MB file. The caret, pushed to the end by the
    // insertion, goes back to the start inside the block, while the layout still holds the empty
    // document of the first clear: moved afterwards, it would make the layout do the whole
    // document at once. Clearing cannot be undone, so the history starts afresh.
    // The document that goes leaves its room to the new one.
    if (!roomFor(inserted))
        return base::Failure{base::outOfMemoryReason()};
    const bool undo = replaced.isUndoRedoEnabled();
    replaced.setUndoRedoEnabled(false);
    const auto restoreUndo = qScopeGuard([&] { replaced.setUndoRedoEnabled(undo); });
    replaced.clear();
    cursor.beginEditBlock();
    try {
        replaced.clear();
        markRightToLeftParagraphs(replaced, insert(cursor, showPart));
    } catch (const std::bad_alloc &) {
        // What was there is gone with the first clear, and had no unsaved changes: an empty
        // document is the one state left that is whole.
        emptyAfterPart(cursor);
        return base::Failure{QStringLiteral(
            "There is not enough memory for this. The document, which had no unsaved changes, "
            "was emptied.")};
    } catch (const SlicedLoad::Cancelled &) {
        emptyAfterPart(cursor);
        return base::Failure{QString(), SlicedLoad::CancelledNumber};
    }
    if (!shownFromStart)
        caretToStart();
    cursor.endEditBlock();
    chooseLayout();
    return {};
}

void RichTextBox::appendPlainText(const QString &text)
{
    if (refusedWhileLoading())
        return;
    const QStringList lines = text.split(u'\n');
    const QTextCursor selection = textCursor();

    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.beginEditBlock();
    end.insertText(lines.first(), QTextCharFormat());
    for (qsizetype line = 1; line < lines.size(); ++line) {
        end.insertBlock(QTextBlockFormat(), QTextCharFormat());
        end.insertText(lines.at(line), QTextCharFormat());
    }
    end.endEditBlock();

    QTextCursor restored = textCursor();
    restored.setPosition(selection.anchor());
    restored.setPosition(selection.position(), QTextCursor::KeepAnchor);
    setTextCursor(restored);
}

} // namespace platform
