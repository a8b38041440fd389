#include "rtf/regular_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtf {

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
                             .arg(QFileInfo(path).fileName(), QLatin1String(kind))};
}

base::Result<QByteArray> readRegularFile(const QString &path, qint64 maxSize, struct stat *opened)
{
    const QByteArray name = QFile::encodeName(path);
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
    if (status.st_size > maxSize)
        return base::Failure{QStringLiteral("The file is too large to open.")};
    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return systemFailure();
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    if (opened)
        *opened = status;
    return bytes;
}

} // namespace rtf
