#include "rtf/regular_file.h"

#include "rtf/file_name.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtf {

// Call it straight after the failed call, before another one can change errno.
base::Failure systemFailure()
{
    return base::Failure{qt_error_string(errno)};
}

base::Failure notRegularFile(const QString &path, mode_t mode)
{
    const char *kind = S_ISDIR(mode)    ? "a directory"
                       : S_ISFIFO(mode) ? "a named pipe"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "a device";
    return base::Failure{QString("\"%1\" is not a regular file: it is %2.")
                             .arg(shownFileName(QFileInfo(path).fileName()), QLatin1String(kind))};
}

base::Result<QByteArray> readRegularFile(const QString &path, qint64 maxSize, struct stat *opened)
{
    const QByteArray name = encodeFileName(path);
    struct stat status = {};
    // A pipe without a writer or a terminal would block the open itself.
    if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return notRegularFile(path, status.st_mode);
    // Non-blocking in case one was put there since.
    FileDescriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0)
        return systemFailure();
    if (!S_ISREG(status.st_mode))
        return notRegularFile(path, status.st_mode);
    const auto tooLarge = [] {
        return base::Failure{QStringLiteral("The file is too large to open.")};
    };
    if (status.st_size > maxSize)
        return tooLarge();
    // Files in /proc report no size, yet have content: they are read to their end, within the
    // same limit. A file that is truly empty ends at once.
    const bool toTheEnd = status.st_size == 0;
    // One byte past the limit tells a file too large from one of just that size.
    const qint64 limit = !toTheEnd                                      ? status.st_size
                         : maxSize < std::numeric_limits<qint64>::max() ? maxSize + 1
                                                                        : maxSize;
    QByteArray bytes(qsizetype(toTheEnd ? std::min<qint64>(limit, 64 * 1024) : limit),
                     Qt::Uninitialized);
    qsizetype done = 0;
    while (done < limit) {
        if (done == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(limit, 2 * qint64(bytes.size()))));
        const ssize_t got = ::read(file.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return systemFailure();
        if (got == 0)
            break;
        done += got;
    }
    if (done > maxSize)
        return tooLarge();
    bytes.truncate(done);
    if (opened)
        *opened = status;
    return bytes;
}

bool writeAll(QIODevice &file, QByteArrayView bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

void syncFolderOf(const QString &path)
{
    const FileDescriptor folder(::open(encodeFileName(QFileInfo(path).absolutePath()).constData(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        (void)::fsync(folder.get());
}

} // namespace rtf
