// The control's edits of many places at once, and the undo step that groups edits.
#include "platform/control/rich_text_box.h"

#include "rtf/document_text.h"
#include "rtf/plain_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <optional>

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

// The character format of [from, to) when all of it lies in one paragraph and one character
// format; std::nullopt otherwise.
std::optional<int> uniformFormat(const QTextDocument &document, int from, int to)
{
    const QTextBlock block = document.findBlock(from);
    if (block.position() + block.length() - 1 < to)
        return std::nullopt;
    std::optional<int> format;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() >= to)
            break;
        if (fragment.position() + fragment.length() <= from)
            continue;
        if (format && *format != fragment.charFormatIndex())
            return std::nullopt;
        format = fragment.charFormatIndex();
    }
    return format;
}

} // namespace

void RichTextBox::replaceRanges(std::span<const int> starts, int length, const QString &text)
{
    if (starts.empty())
        return;
    // The last range is selected first, so the view goes there while the layout is still valid.
    // The control's own cursor follows the edits and ends just after the last replacement.
    setSelStart(starts.back());
    setSelLength(length);
    editWithLazyLayout([&] {
        QTextDocument &edited = *document();
        // Ranges in a stretch of one paragraph in one character format are replaced as one: the
        // stretch's text rebuilt makes the same document with one edit instead of one per range,
        // so a long paragraph no longer costs two piece-table edits per match. (Across paragraphs
        // the removed separators cost as much as the edits saved.)
        const int growth = int(text.size()) - length;
        QTextCursor cursor(&edited);
        cursor.beginEditBlock();
        int shift = 0;
        for (size_t first = 0; first < starts.size();) {
            size_t last = first;
            std::optional<int> format;
            while (last + 1 < starts.size()) {
                const std::optional<int> gap = uniformFormat(
                    edited, starts[last] + shift + length, starts[last + 1] + shift + length);
                if (gap && last == first)
                    format = uniformFormat(
                        edited, starts[first] + shift, starts[first] + shift + length);
                if (!gap || gap != format)
                    break;
                ++last;
            }
            const int from = starts[first] + shift;
            cursor.setPosition(from);
            cursor.setPosition(starts[last] + shift + length, QTextCursor::KeepAnchor);
            QString rebuilt = text;
            if (last > first) {
                const QString original = cursor.selectedText();
                for (size_t range = first + 1; range <= last; ++range) {
                    const int gapStart = starts[range - 1] + length - starts[first];
                    rebuilt += QStringView(original).mid(gapStart,
                                                         starts[range] - starts[first] - gapStart);
                    rebuilt += text;
                }
            }
            // Each replacement takes the format of its range, as assigning SelText does.
            cursor.insertText(rebuilt);
            shift += int(last - first + 1) * growth;
            first = last + 1;
        }
        cursor.endEditBlock();
    });
}

namespace {

// The document's direction is left to right, so that no layout scans paragraph text to guess
// one; a paragraph whose text starts right to left says so in its format instead, once, here.
void markRightToLeftParagraphs(QTextDocument &document, std::optional<QStringView> text)
{
    // Reading each paragraph's text back costs a tenth of a load of short lines.
    if (text && !rtf::mayHoldRightToLeft(*text))
        return;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.layoutDirection() != Qt::LayoutDirectionAuto || !block.text().isRightToLeft())
            continue;
        format.setLayoutDirection(Qt::RightToLeft);
        QTextCursor(block).setBlockFormat(format);
    }
}

} // namespace

void RichTextBox::replaceContent(History history,
                                 const std::function<void(QTextCursor &)> &insert,
                                 std::optional<QStringView> text)
{
    QTextDocument &replaced = *document();
    QTextCursor cursor(&replaced);
    if (history == History::OneUndoStep) {
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        insert(cursor);
        markRightToLeftParagraphs(replaced, text);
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
    insert(cursor);
    markRightToLeftParagraphs(replaced, text);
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
