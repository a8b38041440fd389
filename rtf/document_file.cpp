#include "rtf/document_file.h"

#include "rtf/document_text.h"
#include "rtf/file_name.h"
#include "rtf/extended_attributes.h"
#include "rtf/in_place_save.h"
#include "rtf/plain_text.h"
#include "rtf/regular_file.h"
#include "rtf/reported_work.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <atomic>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtf {

namespace {

// The shares of a save's time that reading the document and making the bytes take; writing them
// takes the rest. As measured on a formatted document of ten and a hundred million characters.
struct Shares
{
    double read = 0;
    double make = 0;
};
constexpr Shares RtfShares{0.3, 0.6};
constexpr Shares PlainTextShares{0.5, 0.2};
// Beyond this the document's int positions and the layout would give out long before the file
// was shown; refusing is kinder than a crash.
constexpr qint64 maxFileSize = qint64(1) << 30;

// Replacing the file by a renamed new one would split its hard links, give another user's file
// to us, or fail in a folder we may not create files in, though the file itself is writable.
bool mustWriteInPlace(const QString &path, const struct stat &target)
{
    if (target.st_nlink > 1 || target.st_uid != ::geteuid() || target.st_gid != ::getegid())
        return true;
    // QSaveFile would write a name that is no UTF-8 as Qt spells it: another file.
    if (!qtSpellsFileName(path))
        return true;
    const QString folder = QFileInfo(canonicalFileName(path)).absolutePath();
    return ::access(encodeFileName(folder).constData(), W_OK | X_OK) != 0;
}

base::Result<FileIdentity> writeFileInPlace(const QString &path, const QByteArray &bytes)
{
    const base::Result<struct stat> written = writeInPlace(path, bytes, maxFileSize);
    if (!written)
        return base::Failure{written.error()};
    return identityOf(path, *written, bytes);
}

FileIdentity identityOfWritten(const QString &path, const QByteArray &bytes)
{
    struct stat status = {};
    // The save is done: a file gone since is no failure of it, only one that looks changed.
    (void)::stat(encodeFileName(path).constData(), &status);
    return identityOf(path, status, bytes);
}

// Writes the bytes to the file, as writeDocumentFile says.
base::Result<FileIdentity> writeBytes(const QString &path, const QByteArray &bytes)
{
    struct stat target = {};
    const QByteArray name = encodeFileName(path);
    const bool exists = ::stat(name.constData(), &target) == 0;
    if (exists) {
        // A pipe, a socket or a device would be replaced by a regular file of the same name.
        if (!S_ISREG(target.st_mode))
            return notRegularFile(path, target.st_mode);
        if (mustWriteInPlace(path, target))
            return writeFileInPlace(path, bytes);
    } else if (!qtSpellsFileName(path)) {
        // A new file that QSaveFile cannot name is made empty and written in place; it goes again
        // when writing fails.
        FileDescriptor created(
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
        if (created.get() < 0 || !created.close())
            return systemFailure();
        base::Result<FileIdentity> written = writeFileInPlace(path, bytes);
        if (!written)
            ::unlink(name.constData());
        return written;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writeAll(file, bytes))
        return base::Failure{file.errorString()};
    // The new file takes the old one's extended attributes and access control list; one it could
    // not take is kept by writing the old file in place instead.
    if (exists && !copyExtendedAttributes(path, int(file.handle()))) {
        // Commit after cancelWriting removes the new file at once.
        file.cancelWriting();
        (void)file.commit();
        return writeFileInPlace(path, bytes);
    }
    if (!file.commit())
        return base::Failure{file.errorString()};
    return identityOfWritten(path, bytes);
}

} // namespace

base::Result<OpenedFile> readDocumentFile(const QString &path, FileFormat format)
{
    recoverInterruptedSave(path);
    struct stat status = {};
    const base::Result<QByteArray> bytes = readRegularFile(path, maxFileSize, &status);
    if (!bytes)
        return base::Failure{bytes.error()};

    FileIdentity identity = identityOf(path, status, *bytes);
    if (format == FileFormat::RichText && isRtf(*bytes))
        return OpenedFile{RtfFile{*bytes}, std::move(identity)};
    // Decoded as it goes into the document, part by part: the first screen of a large file
    // need not wait for the rest.
    std::optional<PlainTextFile> plainText = plainTextFile(*bytes);
    if (!plainText)
        return base::Failure{QStringLiteral("The file holds binary data, not text.")};
    return OpenedFile{std::move(*plainText), std::move(identity)};
}

bool insertFileContent(QTextCursor &cursor,
                       const FileContent &content,
                       const BetweenParts &betweenParts)
{
    if (const auto *rtf = std::get_if<RtfFile>(&content))
        return insertRtf(cursor, rtf->bytes, PartCharacters, betweenParts);
    bool rightToLeft = false;
    bool first = true;
    double shareBefore = 0;
    decodeInParts(
        std::get<PlainTextFile>(content), PartCharacters, [&](const QString &part, double share) {
            if (!std::exchange(first, false) && betweenParts)
                betweenParts(shareBefore);
            cursor.insertText(part);
            rightToLeft = rightToLeft || mayHoldRightToLeft(part);
            shareBefore = share;
        });
    return rightToLeft;
}

base::Result<FileIdentity> writeDocumentFile(const QTextDocument &document,
                                             const QString &path,
                                             FileFormat format,
                                             const BetweenParts &betweenParts)
{
    const auto report = [&](double share) {
        if (betweenParts)
            betweenParts(share);
    };
    // What the bytes are made of is taken from the document here, on its own thread; the rest
    // needs no document, and runs on a thread of its own while this one reports.
    report(0);
    std::optional<RichText> rich;
    QString plain;
    const Shares shares = format == FileFormat::RichText ? RtfShares : PlainTextShares;
    if (format == FileFormat::RichText) {
        rich = richTextOf(document, [&](double share) { report(share * shares.read); });
    } else {
        // At once: read in parts it took two and a half times as long.
        plain = documentText(document);
    }
    report(shares.read);
    std::atomic<qsizetype> made = 0;
    const auto write = [&] {
        // A plain-text file has no pictures: their characters go, the text around them stays.
        return writeBytes(path,
                          rich ? writeRtf(*rich, &made) : plain.remove(QChar(imageMark)).toUtf8());
    };
    const double toMake = rich ? std::max<double>(1, double(rich->text.size())) : 1;
    base::Result<FileIdentity> written = runReported(write, [&] {
        report(shares.read + shares.make * double(made.load(std::memory_order_relaxed)) / toMake);
    });
    report(1);
    return written;
}

} // namespace rtf
