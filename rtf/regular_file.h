#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>

class QIODevice;

#include <utility>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace rtf {

// Closes the descriptor on every way out.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    // Closing can report a write the system could not finish.
    bool close()
    {
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0;
    }

private:
    int m_fd = -1;
};

// The system's reason for the last failed call (errno), in words.
base::Failure systemFailure();

// Why path, whose mode is given, cannot be used: it is a folder, a pipe, a socket or a device.
base::Failure notRegularFile(const QString &path, mode_t mode);

// The bytes of a regular file, never more than it held when it was opened (a file being written
// meanwhile gives a snapshot); one that reports no size, as those in /proc, is read to its end. A
// pipe, a socket, a device or a folder is refused without being opened in a way that could block or
// never end; so is a file larger than maxSize. opened, when given, receives the opened file's own
// status (so it describes the bytes read, whatever the name is since).
base::Result<QByteArray>
readRegularFile(const QString &path, qint64 maxSize, struct stat *opened = nullptr);

// Writes the folder that holds path to disk: a new name in it (a file made or renamed) lasts a
// power cut only then.
void syncFolderOf(const QString &path);

// Writes all of bytes. A write cut short (disk full, file-size limit) reports no error; writing on
// until a write fails outright leaves the system's reason in the device's errorString.
bool writeAll(QIODevice &file, QByteArrayView bytes);

} // namespace rtf
