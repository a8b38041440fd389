/*
 * Makes, reads and lists files through POSIX calls on raw bytes, so that names pass through
 * without conversion. Each file or folder made has its full path noted in one list, which the
 * destructor walks backwards, so a folder has to be noted before its contents.
 */
#include "support/raw_named_files.h"

#include "rtf/file_name.h"

#include <QFile>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

RawNamedFiles::RawNamedFiles(const QString &folder)
    : m_folder(QFile::encodeName(folder) + '/')
{}

RawNamedFiles::~RawNamedFiles()
{
    // Files before the folders that hold them.
    for (auto name = m_made.rbegin(); name != m_made.rend(); ++name)
        ::remove(name->constData());
}

bool RawNamedFiles::write(const QByteArray &name, const QByteArray &bytes)
{
    const int fd
        = ::open(systemPath(name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Noted before any byte is written, so that a file left short by a failed write is removed
    // too.
    removeLater(name);
    const bool written
        = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    // close() stands first so that the descriptor is released even when the write fell short.
    return ::close(fd) == 0 && written;
}

bool RawNamedFiles::makeFolder(const QByteArray &name)
{
    if (::mkdir(systemPath(name).constData(), 0755) != 0)
        return false;
    removeLater(name);
    return true;
}

void RawNamedFiles::removeLater(const QByteArray &name)
{
    // A name written twice keeps its first place, which leaves the removal order intact.
    if (!m_made.contains(systemPath(name)))
        m_made << systemPath(name);
}

QByteArray RawNamedFiles::bytes(const QByteArray &name) const
{
    QByteArray content;
    const int fd = ::open(systemPath(name).constData(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened reads the same as an empty one.
    if (fd < 0)
        return content;
    char buffer[4096];
    // Both the end (0) and an error (-1) stop the loop, so a failure partway returns the bytes
    // read so far.
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        content.append(buffer, got);
    ::close(fd);
    return content;
}

QString RawNamedFiles::path(const QByteArray &name) const
{
    return rtf::decodeFileName(systemPath(name));
}

QList<QByteArray> RawNamedFiles::listing(const QByteArray &folder) const
{
    QList<QByteArray> names;
    if (DIR *entries = ::opendir(systemPath(folder).constData())) {
        while (const dirent *entry = ::readdir(entries)) {
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names << entry->d_name;
        }
        ::closedir(entries);
    }
    // readdir() promises no order; sorting by bytes makes listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport
