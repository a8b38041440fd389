// The control's edits of many places at once, and the undo step that groups edits.
#include "platform/control/rich_text_box.h"

#include "base/out_of_memory.h"
#include "rtf/document_styles.h"
#include "rtf/document_text.h"
#include "platform/control/paragraph_direction.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <new>
#include <optional>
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

// The character formats of ascending stretches of a document, each paragraph looked up once and
// each of its fragments read once, however many ranges it holds.
class FormatReader
{
public:
    explicit FormatReader(const QTextDocument &document)
        : m_document(document)
    {}

    // Whether [from, to) lies in one paragraph's text. From is never before the from of the call
    // before, here and in uniform.
    bool inOneParagraph(int from, int to)
    {
        if (!m_block.isValid() || from > m_textEnd) {
            m_block = m_document.findBlock(from);
            m_blockStart = m_block.position();
            m_textEnd = m_blockStart + m_block.length() - 1;
            m_fragment.reset();
        }
        return m_block.isValid() && to <= m_textEnd;
    }

    // The format of [from, to) when all of it lies in one paragraph's text and one character
    // format.
    std::optional<QTextCharFormat> uniform(int from, int to)
    {
        if (from >= to || !inOneParagraph(from, to))
            return std::nullopt;
        if (!m_fragment) {
            m_fragment = m_block.begin();
            m_fragmentStart = m_blockStart;
        }
        // The iterator's fragments run on as long as the format does, so the stretch has one
        // format only if one of them holds all of it.
        for (; !m_fragment->atEnd(); ++*m_fragment) {
            const QTextFragment fragment = m_fragment->fragment();
            const int fragmentEnd = m_fragmentStart + fragment.length();
            if (fragmentEnd > from)
                return fragmentEnd >= to ? std::optional(fragment.charFormat()) : std::nullopt;
            m_fragmentStart = fragmentEnd;
        }
        return std::nullopt;
    }

    // The paragraph of the last from.
    QTextBlock paragraph() const { return m_block; }

private:
    const QTextDocument &m_document;
    QTextBlock m_block;
    int m_blockStart = 0;
    // Where the paragraph's separator stands.
    int m_textEnd = -1;
    // Read only for paragraphs that hold more than one range.
    std::optional<QTextBlock::iterator> m_fragment;
    int m_fragmentStart = 0;
};

// Consecutive ranges replaced as one edit.
struct Stretch
{
    size_t first = 0;
    size_t last = 0;
    // The one character format of the whole stretch. None when it is a range whose format
    // changes inside, that crosses a paragraph's end or stands alone in its paragraph: Qt then
    // gives the replacement the format at the range's end, as assigning SelText does.
    std::optional<QTextCharFormat> format;
    // Another stretch of its paragraph comes before it.
    bool followsInParagraph = false;
};

// Ranges in a stretch of one paragraph in one character format make one stretch: its text rebuilt
// makes the same document with one edit instead of one per range, so a long paragraph no longer
// costs two piece-table edits per match. (Across paragraphs the removed separators cost as much
// as the edits saved.) Read before any edit, every range at its first offsets.
std::vector<Stretch>
stretchesOf(const QTextDocument &document, std::span<const int> starts, int length)
{
    FormatReader formats(document);
    std::vector<Stretch> stretches;
    QTextBlock paragraph;
    for (size_t range = 0; range < starts.size(); ++range) {
        const int start = starts[range];
        std::optional<QTextCharFormat> own;
        bool ownRead = false;
        if (!stretches.empty() && stretches.back().format) {
            const int gapStart = starts[range - 1] + length;
            if (gapStart == start || formats.uniform(gapStart, start) == stretches.back().format) {
                own = formats.uniform(start, start + length);
                ownRead = true;
                if (own == stretches.back().format) {
                    stretches.back().last = range;
                    continue;
                }
            }
        }
        // A range's format only matters when the next one may join it.
        const bool last = range + 1 == starts.size();
        const bool joinable
            = formats.inOneParagraph(start, last ? start : starts[range + 1] + length) && !last;
        if (!joinable)
            own.reset();
        else if (!ownRead)
            own = formats.uniform(start, start + length);
        stretches.push_back({range, range, std::move(own)});
        stretches.back().followsInParagraph = formats.paragraph() == paragraph;
        paragraph = formats.paragraph();
    }
    // What QTextCursor::insertText does to the format it finds at the range's end.
    for (Stretch &stretch : stretches) {
        if (stretch.format)
            stretch.format->clearProperty(QTextFormat::ObjectType);
    }
    return stretches;
}

} // namespace

base::Result<void>
RichTextBox::replaceRanges(std::span<const int> starts, int length, const QString &text)
{
    if (refusedWhileLoading())
        return base::Failure{SlicedLoad::stillLoading()};
    if (starts.empty())
        return {};
    std::vector<Stretch> stretches;
    try {
        stretches = stretchesOf(*document(), starts, length);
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
        replaced = editOrUndo(cursor, inserted, [&] {
            int shift = 0;
            bool cleared = false;
            for (const Stretch &stretch : stretches) {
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
                    const QString original = cursor.selectedText();
                    for (size_t range = stretch.first + 1; range <= stretch.last; ++range) {
                        const int gapStart = starts[range - 1] + length - starts[stretch.first];
                        rebuilt += QStringView(original).mid(
                            gapStart, starts[range] - starts[stretch.first] - gapStart);
                        rebuilt += text;
                    }
                }
                if (stretch.format)
                    cursor.insertText(rebuilt, *stretch.format);
                else
                    cursor.insertText(rebuilt);
                shift += int(stretch.last - stretch.first + 1) * growth;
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
