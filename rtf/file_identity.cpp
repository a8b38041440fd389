#include "rtf/file_identity.h"

#include "rtf/file_name.h"
#include "rtf/regular_file.h"

#include <QFile>
#include <QHashFunctions>

#include <cerrno>

namespace rtf {

namespace {

size_t hashOf(QByteArrayView bytes)
{
    return qHashBits(bytes.data(), size_t(bytes.size()), 0);
}

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

FileIdentity identityOf(const QString &path, const struct stat &status, QByteArrayView bytes)
{
    return FileIdentity{path,
                        status.st_dev,
                        status.st_ino,
                        status.st_size,
                        status.st_mtim,
                        std::time(nullptr),
                        hashOf(bytes)};
}

bool changedSince(const FileIdentity &identity)
{
    struct stat status = {};
    if (::stat(encodeFileName(identity.path).constData(), &status) != 0)
        return errno != ENOENT;
    if (status.st_size != identity.size)
        return true;
    // The same file, untouched since a moment well after its last change: its bytes are those
    // read. Otherwise only they can tell (another program may have written the same bytes, or
    // replaced the file by a copy).
    if (status.st_dev == identity.device && status.st_ino == identity.inode
        && sameTime(status.st_mtim, identity.modified)
        && identity.modified.tv_sec + 1 < identity.taken)
        return false;
    const base::Result<QByteArray> bytes = readRegularFile(identity.path, identity.size);
    return !bytes || hashOf(*bytes) != identity.hash;
}

} // namespace rtf
