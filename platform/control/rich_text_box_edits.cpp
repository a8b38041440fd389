// The control's edits of many places at once, and the undo step that groups edits.
#include "platform/control/rich_text_box.h"

#include "rtf/document_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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

void RichTextBox::replaceRanges(std::span<const int> starts, int length, const QString &text)
{
    if (starts.empty())
        return;
    // The last range is selected first, so the view goes there while the layout is still valid.
    // The control's own cursor follows the edits and ends just after the last replacement.
    setSelStart(starts.back());
    setSelLength(length);
    editWithLazyLayout([&] {
        const int growth = int(text.size()) - length;
        QTextCursor cursor(document());
        cursor.beginEditBlock();
        int shift = 0;
        for (const int start : starts) {
            // Each replacement takes the format of its range, as assigning SelText does.
            cursor.setPosition(start + shift);
            cursor.setPosition(start + shift + length, QTextCursor::KeepAnchor);
            cursor.insertText(text);
            shift += growth;
        }
        cursor.endEditBlock();
    });
}

namespace {

// The document's direction is left to right, so that no layout scans paragraph text to guess
// one; a paragraph whose text starts right to left says so in its format instead, once, here.
void markRightToLeftParagraphs(QTextDocument &document)
{
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.layoutDirection() != Qt::LayoutDirectionAuto || !block.text().isRightToLeft())
            continue;
        format.setLayoutDirection(Qt::RightToLeft);
        QTextCursor(block).setBlockFormat(format);
    }
}

} // namespace

void RichTextBox::replaceContent(History history, const std::function<void(QTextCursor &)> &insert)
{
    QTextDocument &replaced = *document();
    QTextCursor cursor(&replaced);
    if (history == History::OneUndoStep) {
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        insert(cursor);
        markRightToLeftParagraphs(replaced);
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
    markRightToLeftParagraphs(replaced);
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
