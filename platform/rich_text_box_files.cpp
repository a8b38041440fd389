#include "platform/rich_text_box.h"

#include "platform/plain_text.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"

#include <QFile>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>

namespace platform {

namespace {

// Beyond this the document's int positions and the layout would give out long before the file
// was shown; refusing is kinder than a crash.
constexpr qint64 maxFileSize = qint64(1) << 30;

// A write cut short (disk full, file-size limit) reports no error; writing on until a write fails
// outright gives the system's reason.
bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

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
        setText(withUnixLineEnds(rtf));
        return;
    }
    const rtf::RichText text = rtf::readRtf(bytes, rtf::LiteralText::Utf8);
    replaceDocument(*this, History::OneUndoStep, [&](QTextCursor &cursor) {
        rtf::insertRichText(cursor, text);
    });
}

bool RichTextBox::LoadFile(const QString &path, FileFormat format, QString *errorMessage)
{
    const auto fail = [errorMessage](const QString &reason) {
        if (errorMessage)
            *errorMessage = reason;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    if (file.size() > maxFileSize)
        return fail(tr("The file is too large to open."));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());

    // Everything is read and parsed before the document is touched, so a failure leaves it whole.
    const bool richText = format == FileFormat::RichText && rtf::isRtf(bytes);
    std::optional<QString> plainText;
    rtf::RichText rich;
    if (richText) {
        rich = rtf::readRtf(bytes);
    } else {
        plainText = decodePlainText(bytes);
        if (!plainText)
            return fail(tr("The file holds binary data, not text."));
    }

    replaceDocument(*this, History::Fresh, [&](QTextCursor &cursor) {
        if (richText)
            rtf::insertRichText(cursor, rich);
        else
            cursor.insertText(*plainText);
    });
    document()->setModified(false);
    return true;
}

bool RichTextBox::SaveFile(const QString &path, FileFormat format, QString *errorMessage) const
{
    const QByteArray bytes = format == FileFormat::RichText
                                 ? rtf::writeRtf(rtf::richTextOf(*document()))
                                 : Text().toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writeAll(file, bytes) || !file.commit()) {
        if (errorMessage)
            *errorMessage = file.errorString();
        return false;
    }
    return true;
}

} // namespace platform
