#pragma once

#include <QByteArray>
#include <QString>

#include <ctime>

#include <sys/stat.h>

namespace rtf {

// A file as it was when it was read or written: which file the name led to, its size and time,
// and a hash of its bytes, so that a later look can tell whether another program changed it.
struct FileIdentity
{
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    // When it was taken: a change made within the file system's time stamp resolution of that
    // moment can leave the time as it was.
    std::time_t taken = 0;
    // Compared within one run only, so Qt's hash does: it reads 50 MB in 12 ms, SHA-256 in 430.
    size_t hash = 0;
};

FileIdentity identityOf(const QString &path, const struct stat &status, QByteArrayView bytes);

// Whether the file at identity.path now holds other bytes than it did. A file that is gone since
// is not changed: writing it loses nothing. One that cannot be read is taken as changed.
bool changedSince(const FileIdentity &identity);

} // namespace rtf
