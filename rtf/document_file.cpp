#include "rtf/document_file.h"

#include "rtf/document_text.h"
#include "rtf/file_name.h"
#include "rtf/plain_text.h"
#include "rtf/regular_file.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtf {

namespace {

// Beyond this the document's int positions and the layout would give out long before the file
// was shown; refusing is kinder than a crash.
constexpr qint64 maxFileSize = qint64(1) << 30;

bool writeAllAt(int fd, QByteArrayView bytes, off_t offset)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written
            = ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), offset + done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Replacing the file by a renamed new one would split its hard links, give another user's file
// to us, or fail in a folder we may not create files in, though the file itself is writable.
bool mustWriteInPlace(const QString &path, const struct stat &target)
{
    // QSaveFile would write a name that is no UTF-8 as Qt spells it: another file.
    if (!qtSpellsFileName(path))
        return true;
    if (target.st_nlink > 1 || target.st_uid != ::geteuid() || target.st_gid != ::getegid())
        return true;
    const QString folder = QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath();
    return ::access(encodeFileName(folder).constData(), W_OK | X_OK) != 0;
}

// Overwrites the file's own bytes, keeping its inode and so its owner, links and permissions. The
// old content stays in memory until the new one is on disk, and goes back on any failure. Growing
// comes first, so a file-size limit or a full disk stops the save before an old byte is touched.
base::Result<void> writeInPlace(const QString &path, const QByteArray &bytes)
{
    const base::Result<QByteArray> old = readRegularFile(path, maxFileSize);
    if (!old)
        return base::Failure{old.error()};
    FileDescriptor file(
        ::open(encodeFileName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status = {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0)
        return systemFailure();
    if (!S_ISREG(status.st_mode))
        return notRegularFile(path, status.st_mode);
    const auto oldSize = off_t(old->size());
    const auto newSize = off_t(bytes.size());
    if (newSize > oldSize
        && !writeAllAt(file.get(), QByteArrayView(bytes).sliced(old->size()), oldSize)) {
        const base::Failure failure = systemFailure();
        (void)::ftruncate(file.get(), oldSize);
        return failure;
    }
    const bool written
        = writeAllAt(
              file.get(), QByteArrayView(bytes).first(std::min(bytes.size(), old->size())), 0)
          && (newSize >= oldSize || ::ftruncate(file.get(), newSize) == 0)
          && ::fsync(file.get()) == 0;
    if (!written) {
        const base::Failure failure = systemFailure();
        (void)writeAllAt(file.get(), *old, 0);
        (void)::ftruncate(file.get(), oldSize);
        return failure;
    }
    if (!file.close())
        return systemFailure();
    return {};
}

// A plain-text file has no pictures: their characters go, the text around them stays.
QString plainTextOf(const QTextDocument &document)
{
    return documentText(document).remove(QChar(imageMark));
}

} // namespace

base::Result<FileContent> readDocumentFile(const QString &path, FileFormat format)
{
    const base::Result<QByteArray> bytes = readRegularFile(path, maxFileSize);
    if (!bytes)
        return base::Failure{bytes.error()};

    if (format == FileFormat::RichText && isRtf(*bytes))
        return FileContent(RtfFile{*bytes});
    std::optional<QString> plainText = decodePlainText(*bytes);
    if (!plainText)
        return base::Failure{QStringLiteral("The file holds binary data, not text.")};
    return FileContent(std::move(*plainText));
}

bool insertFileContent(QTextCursor &cursor, const FileContent &content)
{
    if (const auto *rtf = std::get_if<RtfFile>(&content))
        return insertRtf(cursor, rtf->bytes);
    const QString &text = std::get<QString>(content);
    cursor.insertText(text);
    return mayHoldRightToLeft(text);
}

base::Result<void>
writeDocumentFile(const QTextDocument &document, const QString &path, FileFormat format)
{
    const QByteArray bytes = format == FileFormat::RichText ? writeRtf(richTextOf(document))
                                                            : plainTextOf(document).toUtf8();
    struct stat target = {};
    const QByteArray name = encodeFileName(path);
    if (::stat(name.constData(), &target) == 0) {
        // A pipe, a socket or a device would be replaced by a regular file of the same name.
        if (!S_ISREG(target.st_mode))
            return notRegularFile(path, target.st_mode);
        if (mustWriteInPlace(path, target))
            return writeInPlace(path, bytes);
    } else if (!qtSpellsFileName(path)) {
        // A new file that QSaveFile cannot name is made empty and written in place; it goes again
        // when writing fails.
        FileDescriptor created(
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
        if (created.get() < 0 || !created.close())
            return systemFailure();
        const base::Result<void> written = writeInPlace(path, bytes);
        if (!written)
            ::unlink(name.constData());
        return written;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writeAll(file, bytes) || !file.commit())
        return base::Failure{file.errorString()};
    return {};
}

} // namespace rtf
