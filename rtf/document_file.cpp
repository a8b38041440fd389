#include "rtf/document_file.h"

#include "rtf/plain_text.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QFile>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>

namespace rtf {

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

} // namespace

base::Result<FileContent> readDocumentFile(const QString &path, FileFormat format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return base::Failure{file.errorString()};
    if (file.size() > maxFileSize)
        return base::Failure{QStringLiteral("The file is too large to open.")};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return base::Failure{file.errorString()};

    if (format == FileFormat::RichText && isRtf(bytes))
        return FileContent(readRtf(bytes));
    std::optional<QString> plainText = decodePlainText(bytes);
    if (!plainText)
        return base::Failure{QStringLiteral("The file holds binary data, not text.")};
    return FileContent(std::move(*plainText));
}

void insertFileContent(QTextCursor &cursor, const FileContent &content)
{
    if (const auto *rich = std::get_if<RichText>(&content))
        insertRichText(cursor, *rich);
    else
        cursor.insertText(std::get<QString>(content));
}

QString documentText(const QTextDocument &document)
{
    return withLineFeeds(document.toRawText());
}

base::Result<void>
writeDocumentFile(const QTextDocument &document, const QString &path, FileFormat format)
{
    const QByteArray bytes = format == FileFormat::RichText ? writeRtf(richTextOf(document))
                                                            : documentText(document).toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writeAll(file, bytes) || !file.commit())
        return base::Failure{file.errorString()};
    return {};
}

} // namespace rtf
