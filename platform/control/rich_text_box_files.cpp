#include "platform/control/rich_text_box.h"

#include "rtf/document_file.h"
#include "rtf/plain_text.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QTextCursor>
#include <QTextDocument>

namespace platform {

namespace {

enum class History { OneUndoStep, Fresh };

// Replaces the whole content and puts the caret at the start.
template<typename Insert>
void replaceDocument(QTextEdit &edit, History history, Insert insert)
{
    QTextDocument &document = *edit.document();
    QTextCursor cursor(&document);
    if (history == History::OneUndoStep) {
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        insert(cursor);
        cursor.endEditBlock();
        edit.setTextCursor(QTextCursor(&document));
        return;
    }
    // Cleared inside the edit block, as QTextDocument::setPlainText does, the change reads as a
    // new document, which the layout then does in steps instead of all at once before the call
    // returns: fifteen times faster on a 10 MB file. The caret, pushed to the end by the
    // insertion, goes back to the start inside the block, while the layout still holds the empty
    // document of the first clear: moved afterwards, it would make the layout do the whole
    // document at once. Clearing cannot be undone, so the history starts afresh.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    cursor.beginEditBlock();
    document.clear();
    insert(cursor);
    edit.setTextCursor(QTextCursor(&document));
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

} // namespace

QString RichTextBox::TextRTF() const
{
    return QString::fromLatin1(rtf::writeRtf(rtf::richTextOf(*document())));
}

void RichTextBox::setTextRTF(const QString &rtf)
{
    const QByteArray bytes = rtf.toUtf8();
    if (!rtf::isRtf(bytes)) {
        setText(rtf::withUnixLineEnds(rtf));
        return;
    }
    const rtf::RichText text = rtf::readRtf(bytes, rtf::LiteralText::Utf8);
    replaceDocument(*this, History::OneUndoStep, [&](QTextCursor &cursor) {
        rtf::insertRichText(cursor, text);
    });
}

base::Result<void> RichTextBox::LoadFile(const QString &path, FileFormat format)
{
    const base::Result<rtf::FileContent> content = rtf::readDocumentFile(path, format);
    if (!content)
        return base::Failure{content.error()};
    replaceDocument(*this, History::Fresh, [&](QTextCursor &cursor) {
        rtf::insertFileContent(cursor, *content);
    });
    document()->setModified(false);
    return {};
}

base::Result<void> RichTextBox::SaveFile(const QString &path, FileFormat format) const
{
    return rtf::writeDocumentFile(*document(), path, format);
}

} // namespace platform
