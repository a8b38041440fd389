/*
 * Turns a filter string into file types, and a file type into the text of a Qt name filter.
 */
#include "platform/dialogs/file_filter.h"

namespace platform {

std::vector<FileType> parseFileFilter(const QString &filter)
{
    // Empty parts are kept, so a type without patterns does not shift the pairs after it.
    const QStringList parts = filter.split(u'|');
    std::vector<FileType> types;
    // "Text|*.txt; *.log|All|*.*" gives two types, the first with "*.txt" and "*.log".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &pattern : parts.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            if (!pattern.trimmed().isEmpty())
                patterns << pattern.trimmed();
        }
        types.push_back({parts.at(i), patterns});
    }
    return types;
}

QString qtNameFilter(const FileType &type)
{
    QStringList patterns;
    for (const QString &pattern : type.patterns)
        patterns << (pattern == "*.*" ? QString("*") : pattern);
    return QString("%1 (%2)").arg(type.description, patterns.join(u' '));
}

} // namespace platform
