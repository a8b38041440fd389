/*
 * Copies the extended attributes of the file at a path onto an open descriptor: it lists the
 * names, then reads and sets one value after another. The first failure ends the copy with false,
 * leaving the attributes set so far on the target.
 */
#include "rtf/extended_attributes.h"

#include "rtf/file_name.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>

#include <sys/xattr.h>

namespace rtf {

namespace {

// The size call and the read are two steps: an attribute that grows between them is asked again.
template<typename Read>
bool readGrowing(QByteArray &buffer, Read read)
{
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return false;
        buffer.resize(size);
        const ssize_t got = read(buffer.data(), buffer.size());
        if (got >= 0) {
            // The value may have shrunk since its size was asked, so the buffer is cut to what was
            // read.
            buffer.resize(got);
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

} // namespace

bool copyExtendedAttributes(const QString &path, int fd)
{
    const QByteArray name = encodeFileName(path);
    QByteArray names;
    // A file system without extended attributes has nothing to copy, which counts as success.
    if (!readGrowing(
            names, [&](char *to, size_t size) { return ::listxattr(name.constData(), to, size); }))
        return errno == ENOTSUP;
    // The names lie end to end, each closed by a null byte: for "user.a" and "user.b", start goes
    // from 0 to 7 to 14, the end.
    for (qsizetype start = 0; start < names.size();) {
        const char *attribute = names.constData() + start;
        start += qsizetype(qstrlen(attribute)) + 1;
        QByteArray value;
        if (!readGrowing(value,
                         [&](char *to, size_t size) {
                             return ::getxattr(name.constData(), attribute, to, size);
                         })
            || ::fsetxattr(fd, attribute, value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
    return true;
}

} // namespace rtf
