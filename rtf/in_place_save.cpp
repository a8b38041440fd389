#include "rtf/in_place_save.h"

#include "rtf/file_name.h"
#include "rtf/regular_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <limits>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace rtf {

namespace {

// A copy of the new bytes with what it is for, before them:
//   the magic line, the target's path in hex, "device inode size", the bytes' BLAKE2b in hex
// (the fastest of Qt's hashes that every machine computes alike: the copy may be read elsewhere).
// A copy cut off while it was written fails its hash; the file was not touched yet then.
constexpr QByteArrayView CopyMagic = "Ostrel Edit interrupted save 1";

struct SaveCopy
{
    QString target;
    dev_t device = 0;
    ino_t inode = 0;
    QByteArray bytes;
};

QByteArray hashOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
}

QByteArray encodeCopy(const QString &target, const struct stat &status, const QByteArray &bytes)
{
    return CopyMagic.toByteArray() + '\n' + encodeFileName(target).toHex() + '\n'
           + QByteArray::number(quint64(status.st_dev)) + ' '
           + QByteArray::number(quint64(status.st_ino)) + ' ' + QByteArray::number(bytes.size())
           + '\n' + hashOf(bytes).toHex() + '\n' + bytes;
}

std::optional<SaveCopy> decodeCopy(const QByteArray &copy)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (int line = 0; line < 4; ++line) {
        const qsizetype end = copy.indexOf('\n', start);
        if (end < 0)
            return std::nullopt;
        lines << copy.sliced(start, end - start);
        start = end + 1;
    }
    const QList<QByteArray> numbers = lines[2].split(' ');
    if (lines[0] != CopyMagic || numbers.size() != 3)
        return std::nullopt;
    SaveCopy decoded{decodeFileName(QByteArray::fromHex(lines[1])),
                     dev_t(numbers[0].toULongLong()),
                     ino_t(numbers[1].toULongLong()),
                     copy.sliced(start)};
    if (decoded.target.isEmpty() || decoded.bytes.size() != numbers[2].toLongLong()
        || hashOf(decoded.bytes).toHex() != lines[3])
        return std::nullopt;
    return decoded;
}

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

// Growing comes first, so a file-size limit or a full disk stops the write before an old byte is
// touched.
bool overwrite(int fd, QByteArrayView bytes, off_t oldSize)
{
    const auto newSize = off_t(bytes.size());
    if (newSize > oldSize && !writeAllAt(fd, bytes.sliced(oldSize), oldSize))
        return false;
    return writeAllAt(fd, bytes.first(std::min(newSize, oldSize)), 0)
           && (newSize >= oldSize || ::ftruncate(fd, newSize) == 0) && ::fsync(fd) == 0;
}

QString copyBeside(const QString &target)
{
    const QFileInfo file(target);
    return file.absolutePath() + "/." + file.fileName() + ".ostrel-saving";
}

// The user's own folder, which survives a restart (a crash is often a power cut), where /tmp may
// not.
QString stateFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
           + "/interrupted-saves";
}

// Either the copy itself, or a link to the copy beside the target: what a start looks through.
QString stateEntry(const QString &target)
{
    return stateFolder() + u'/'
           + QCryptographicHash::hash(encodeFileName(target), QCryptographicHash::Sha1).toHex();
}

// A new file of our own, readable by us alone: one left by an earlier save goes first, and a name
// another user put there in a shared folder stops the save rather than receive the document.
bool writeCopy(const QString &copyPath, const QByteArray &copy)
{
    ::unlink(encodeFileName(copyPath).constData());
    FileDescriptor file(::open(encodeFileName(copyPath).constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               0600));
    if (file.get() < 0)
        return false;
    if (!writeAllAt(file.get(), copy, 0) || ::fsync(file.get()) != 0 || !file.close()) {
        const int error = errno;
        ::unlink(encodeFileName(copyPath).constData());
        errno = error;
        return false;
    }
    syncFolderOf(copyPath);
    return true;
}

// Writes the copy and returns where it is: beside the target, else in the state folder. A copy
// beside the target is recorded in the state folder first, so that a start finds every one.
base::Result<QString>
keepCopy(const QString &target, const struct stat &status, const QByteArray &bytes)
{
    const QByteArray copy = encodeCopy(target, status, bytes);
    const QString beside = copyBeside(target);
    const QString entry = stateEntry(target);
    const QByteArray link = encodeFileName(entry);
    const bool recorded = QDir().mkpath(stateFolder())
                          && (::unlink(link.constData()) == 0 || errno == ENOENT)
                          && ::symlink(encodeFileName(beside).constData(), link.constData()) == 0;
    // Without the record the copy is still found at the next open.
    if (recorded)
        syncFolderOf(entry);
    if (writeCopy(beside, copy))
        return beside;
    const int error = errno;
    if (recorded)
        ::unlink(link.constData());
    // Only a folder we may not write in, or a name too long for the copy's, sends the copy
    // elsewhere: a full disk stops the save.
    if (error != EACCES && error != EPERM && error != EROFS && error != ENAMETOOLONG)
        return base::Failure{qt_error_string(error)};
    if (!writeCopy(entry, copy))
        return base::Failure{
            QString("Cannot keep a copy of the new file while it is written in place, neither "
                    "beside it nor in \"%1\": %2")
                .arg(QDir::toNativeSeparators(stateFolder()), qt_error_string(errno))};
    return entry;
}

void dropCopy(const QString &copyPath, const QString &target)
{
    ::unlink(encodeFileName(copyPath).constData());
    ::unlink(encodeFileName(stateEntry(target)).constData());
}

// Finishes the save the copy is for, and drops the copy once that is done or it has nothing left
// to do. A copy whose file cannot be reached (a disk not mounted) stays for a later try.
void finishFromCopy(const QString &copyPath)
{
    const base::Result<QByteArray> copy
        = readRegularFile(copyPath, std::numeric_limits<qint64>::max());
    if (!copy)
        return;
    const std::optional<SaveCopy> save = decodeCopy(*copy);
    if (!save) {
        ::unlink(encodeFileName(copyPath).constData());
        return;
    }
    struct stat status = {};
    const QByteArray target = encodeFileName(save->target);
    if (::stat(target.constData(), &status) != 0) {
        // Deleted since from a folder that is there: nothing is left to finish. A folder that is
        // not there may be on a disk that is not mounted now.
        if (errno == ENOENT && QFileInfo(QFileInfo(save->target).absolutePath()).isDir())
            dropCopy(copyPath, save->target);
        return;
    }
    if (status.st_dev != save->device || status.st_ino != save->inode) {
        dropCopy(copyPath, save->target);
        return;
    }
    const FileDescriptor file(::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() >= 0 && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode)
        && overwrite(file.get(), save->bytes, status.st_size))
        dropCopy(copyPath, save->target);
}

void recoverEntry(const QString &entry)
{
    const QFileInfo info(entry);
    if (!info.isSymLink()) {
        if (info.isFile())
            finishFromCopy(entry);
        return;
    }
    const QString copyPath = info.symLinkTarget();
    if (QFileInfo(copyPath).isFile())
        finishFromCopy(copyPath);
    if (!QFileInfo::exists(copyPath))
        ::unlink(encodeFileName(entry).constData());
}

} // namespace

base::Result<struct stat>
writeInPlace(const QString &path, const QByteArray &bytes, qint64 maxOldSize)
{
    const QString target = canonicalFileName(path);
    const base::Result<QByteArray> old = readRegularFile(target, maxOldSize);
    if (!old)
        return base::Failure{old.error()};
    FileDescriptor file(
        ::open(encodeFileName(target).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status = {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0)
        return systemFailure();
    if (!S_ISREG(status.st_mode))
        return notRegularFile(path, status.st_mode);
    const base::Result<QString> copyPath = keepCopy(target, status, bytes);
    if (!copyPath)
        return base::Failure{copyPath.error()};
    if (!overwrite(file.get(), bytes, off_t(old->size()))) {
        const base::Failure failure = systemFailure();
        // Should the old bytes not go back either, the copy finishes the save later instead.
        if (writeAllAt(file.get(), *old, 0) && ::ftruncate(file.get(), off_t(old->size())) == 0
            && ::fsync(file.get()) == 0)
            dropCopy(*copyPath, target);
        return failure;
    }
    if (::fstat(file.get(), &status) != 0 || !file.close())
        return systemFailure();
    dropCopy(*copyPath, target);
    return status;
}

void recoverInterruptedSave(const QString &path)
{
    const QString target = canonicalFileName(path);
    if (target.isEmpty())
        return;
    if (QFileInfo(copyBeside(target)).isFile())
        finishFromCopy(copyBeside(target));
    recoverEntry(stateEntry(target));
}

void recoverInterruptedSaves()
{
    const QDir folder(stateFolder());
    for (const QString &name : folder.entryList(QDir::Files | QDir::System | QDir::Hidden))
        recoverEntry(folder.filePath(name));
}

} // namespace rtf
