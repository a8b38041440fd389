// The control's edits of many places at once, and the undo step that groups edits.
#include "platform/control/rich_text_box.h"

#include "rtf/document_text.h"
#include "platform/control/paragraph_direction.h"

#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <optional>
#include <vector>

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
    edit();
    edited.setPageSize(pageSize);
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

void RichTextBox::replaceRanges(std::span<const int> starts, int length, const QString &text)
{
    if (starts.empty())
        return;
    const std::vector<Stretch> stretches = stretchesOf(*document(), starts, length);
    // The last range is selected first, so the view goes there while the layout is still valid.
    // The control's own cursor follows the edits and ends just after the last replacement.
    setSelStart(starts.back());
    setSelLength(length);
    editWithLazyLayout([&] {
        const int growth = int(text.size()) - length;
        QTextCursor cursor(document());
        cursor.beginEditBlock();
        const QScopedValueRollback deriving(m_editDerivesDirections, true);
        int shift = 0;
        bool cleared = false;
        for (const Stretch &stretch : stretches) {
            const int from = starts[stretch.first] + shift;
            cursor.setPosition(from);
            // Qt resets every laid-out line of a paragraph on each edit of it; without its lines
            // after the first edit, a long paragraph no longer costs its line count per edit.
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
        }
        deriveDirectionsAfterReplacing(*document(), starts.front(), cursor.position(), text);
        cursor.endEditBlock();
    });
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

void RichTextBox::replaceContent(History history, const std::function<bool(QTextCursor &)> &insert)
{
    QTextDocument &replaced = *document();
    QTextCursor cursor(&replaced);
    const QScopedValueRollback deriving(m_editDerivesDirections, true);
    if (history == History::OneUndoStep) {
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        markRightToLeftParagraphs(replaced, insert(cursor));
        cursor.endEditBlock();
        setTextCursor(QTextCursor(&replaced));
        chooseLayout();
        return;
    }
    // Cleared inside the edit block, as QTextDocument::setPlainText does, the change reads as a
    // new document, which the layout then does in steps instead of all at once before the call
    // returns: fifteen times faster on a 10 MB file. The caret, pushed to the end by the
    // insertion, goes back to the start inside the block, while the layout still holds the empty
    // document of the first clear: moved afterwards, it would make the layout do the whole
    // document at once. Clearing cannot be undone, so the history starts afresh.
    const bool undo = replaced.isUndoRedoEnabled();
    replaced.setUndoRedoEnabled(false);
    replaced.clear();
    cursor.beginEditBlock();
    replaced.clear();
    markRightToLeftParagraphs(replaced, insert(cursor));
    setTextCursor(QTextCursor(&replaced));
    cursor.endEditBlock();
    replaced.setUndoRedoEnabled(undo);
    chooseLayout();
}

void RichTextBox::appendPlainText(const QString &text)
{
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
