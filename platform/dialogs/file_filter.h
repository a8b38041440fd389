#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

struct FileType
{
    QString description;
    QStringList patterns;

    bool operator==(const FileType &) const = default;
};

// The file types of a filter string: description and pattern parts joined by "|", several
// patterns of one type joined by ";". A description without a pattern after it is dropped.
std::vector<FileType> parseFileFilter(const QString &filter);

// The type as a Qt name filter: the description, then its patterns in parentheses. "*.*" becomes
// "*", since it means every file, not only the names with a dot.
QString qtNameFilter(const FileType &type);

} // namespace platform
