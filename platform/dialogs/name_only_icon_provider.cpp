/*
 * Picks icons and type names by file extension, and leaves folders to Qt's own provider.
 */
#include "platform/dialogs/name_only_icon_provider.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeType>

namespace platform {

QIcon NameOnlyIconProvider::icon(const QFileInfo &info) const
{
    if (info.isDir())
        return QFileIconProvider::icon(info.isRoot() ? Drive : Folder);
    const QMimeType type = m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    // The type's own theme icon comes first, then the generic one, then Qt's plain file icon.
    const QIcon themed
        = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    return themed.isNull() ? QFileIconProvider::icon(File) : themed;
}

QString NameOnlyIconProvider::type(const QFileInfo &info) const
{
    // A folder's type comes from what it is, never from its content.
    if (info.isDir())
        return QFileIconProvider::type(info);
    const QMimeType type = m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    // A type without a description shows its MIME name.
    return type.comment().isEmpty() ? type.name() : type.comment();
}

} // namespace platform
