/*
 * Appends to each folder of a file-system model the files whose names Qt cannot spell. The source
 * model's rows keep their numbers and the added files follow them, so with 5 source rows the added
 * ones start at row 5. An added index carries a pointer to its File, and the overrides first ask
 * fileOf() whether an index is such a one, passing others on to the base class. folderOf() lists a
 * folder when it is first asked for and caches the result in m_folders; later changes on disk show
 * only after refresh().
 */
#include "platform/dialogs/non_utf8_names_model.h"

#include "rtf/file_name.h"

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QRegularExpression>

#include <dirent.h>
#include <sys/stat.h>

namespace platform {

namespace {

// The column order of QFileSystemModel, whose headers stand above the added rows too.
constexpr int NameColumn = 0;
constexpr int SizeColumn = 1;
constexpr int TypeColumn = 2;
constexpr int DateColumn = 3;

// As QFileSystemModel filters the files it lists: by its name filters, and without hidden ones
// unless it shows them.
bool listed(const QFileSystemModel &model, const QString &name)
{
    if (name.startsWith('.') && !(model.filter() & QDir::Hidden))
        return false;
    // A model that merely disables the files its filters reject still lists them.
    if (model.nameFilters().isEmpty() || model.nameFilterDisables())
        return true;
    const Qt::CaseSensitivity caseSensitivity
        = model.filter() & QDir::CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const QString &pattern : model.nameFilters()) {
        // The wildcard must fit the whole name: "*.txt" takes "a.txt" but not "a.txt.bak".
        if (QRegularExpression::fromWildcard(pattern, caseSensitivity).match(name).hasMatch())
            return true;
    }
    return false;
}

} // namespace

QString NonUtf8NamesModel::addedFilePath(const QModelIndex &index) const
{
    const File *file = fileOf(index);
    return file ? file->path : QString();
}

void NonUtf8NamesModel::refresh()
{
    // Views answering the row signals may come back through folderOf() and add a folder; std::map
    // keeps this loop's iterators valid when that happens.
    for (auto &[path, folder] : m_folders) {
        // The persistent index turns invalid once the source drops the folder, and then there is
        // no parent to announce rows under.
        if (!folder->source.isValid())
            continue;
        const QModelIndex parentIndex = mapFromSource(folder->source);
        const int first = sourceRows(folder->source);
        if (!folder->files.empty()) {
            // With 5 source rows and 2 added files this removes rows 5 to 6. The files must be
            // freed between the begin and end calls, so that views let go of indexes pointing to
            // them.
            beginRemoveRows(parentIndex, first, first + int(folder->files.size()) - 1);
            folder->files.clear();
            endRemoveRows();
        }
        // Listed before the insertion is announced, since beginInsertRows() needs the last row,
        // and an empty range must not be announced.
        std::vector<std::unique_ptr<File>> files = listFiles(path, folder.get());
        if (!files.empty()) {
            beginInsertRows(parentIndex, first, first + int(files.size()) - 1);
            folder->files = std::move(files);
            endInsertRows();
        }
    }
}

int NonUtf8NamesModel::rowCount(const QModelIndex &parent) const
{
    if (fileOf(parent) || (parent.isValid() && parent.column() != NameColumn))
        return 0;
    const QModelIndex sourceParent = mapToSource(parent);
    const Folder *folder = folderOf(sourceParent);
    return sourceRows(sourceParent) + (folder ? int(folder->files.size()) : 0);
}

QModelIndex NonUtf8NamesModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount(parent) || fileOf(parent))
        return {};
    const QModelIndex sourceParent = mapToSource(parent);
    const int rows = sourceRows(sourceParent);
    if (row < rows)
        return QIdentityProxyModel::index(row, column, parent);
    const Folder *folder = folderOf(sourceParent);
    if (!folder || size_t(row - rows) >= folder->files.size())
        return {};
    // Each File has its own allocation, so this pointer holds even when the vector that owns it is
    // moved.
    return createIndex(row, column, folder->files[size_t(row - rows)].get());
}

QModelIndex NonUtf8NamesModel::parent(const QModelIndex &child) const
{
    if (const File *file = fileOf(child))
        return mapFromSource(file->folder->source);
    return QIdentityProxyModel::parent(child);
}

// Goes by parent and row rather than through the source, which has no such rows; this way a step
// from the last source row to the first added one works.
QModelIndex NonUtf8NamesModel::sibling(int row, int column, const QModelIndex &index) const
{
    return this->index(row, column, parent(index));
}

QModelIndex NonUtf8NamesModel::mapToSource(const QModelIndex &proxyIndex) const
{
    // The base class would hand the File pointer to the source model as if it were one of its own,
    // so added rows map to nothing.
    return fileOf(proxyIndex) ? QModelIndex() : QIdentityProxyModel::mapToSource(proxyIndex);
}

QVariant NonUtf8NamesModel::data(const QModelIndex &index, int role) const
{
    const File *file = fileOf(index);
    if (!file)
        return QIdentityProxyModel::data(index, role);
    const auto *model = qobject_cast<const QFileSystemModel *>(sourceModel());
    const QAbstractFileIconProvider *icons = model ? model->iconProvider() : nullptr;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case NameColumn:
            return file->shownName;
        case SizeColumn:
            return QLocale().formattedDataSize(file->size);
        case TypeColumn:
            // The provider gets the shown name alone, with no folder, so type and icon can come
            // only from the name.
            return icons ? icons->type(QFileInfo(file->shownName)) : QString();
        case DateColumn:
            return QLocale().toString(file->modified, QLocale::ShortFormat);
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (index.column() == NameColumn && icons)
            return icons->icon(QFileInfo(file->shownName));
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == SizeColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case QFileSystemModel::FilePathRole:
        // The path keeps the name's bytes and so can open the file; the shown name cannot.
        return file->path;
    case QFileSystemModel::FileNameRole:
        return file->shownName;
    default:
        return {};
    }
}

Qt::ItemFlags NonUtf8NamesModel::flags(const QModelIndex &index) const
{
    // Neither editable nor draggable, whatever the source model allows for its own rows.
    if (fileOf(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return QIdentityProxyModel::flags(index);
}

bool NonUtf8NamesModel::hasChildren(const QModelIndex &parent) const
{
    return !fileOf(parent) && QIdentityProxyModel::hasChildren(parent);
}

const NonUtf8NamesModel::File *NonUtf8NamesModel::fileOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    // The source model's indexes carry its own pointers; ours are told apart by where they point.
    for (const auto &[path, folder] : m_folders) {
        // The index's pointer is only compared, never dereferenced, as it may belong to the source
        // model. The search runs over the added files of every cached folder, and nearly every
        // override makes it.
        for (const std::unique_ptr<File> &file : folder->files) {
            if (file.get() == index.internalPointer())
                return file.get();
        }
    }
    return nullptr;
}

NonUtf8NamesModel::Folder *NonUtf8NamesModel::folderOf(const QModelIndex &sourceFolder) const
{
    const auto *model = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (!model || !sourceFolder.isValid() || !model->isDir(sourceFolder))
        return nullptr;
    const QString path = model->filePath(sourceFolder);
    std::unique_ptr<Folder> &folder = m_folders[path];
    // After a reset of the source, the folder's index is another one, and no view holds a row.
    if (!folder || folder->source != sourceFolder) {
        folder = std::make_unique<Folder>();
        folder->source = sourceFolder;
        // An empty result is cached too, so a folder that cannot be opened is not tried again at
        // every call.
        folder->files = listFiles(path, folder.get());
    }
    return folder.get();
}

std::vector<std::unique_ptr<NonUtf8NamesModel::File>>
NonUtf8NamesModel::listFiles(const QString &folder, const Folder *owner) const
{
    std::vector<std::unique_ptr<File>> files;
    const auto *model = qobject_cast<const QFileSystemModel *>(sourceModel());
    const QByteArray folderName = rtf::encodeFileName(folder);
    DIR *listing = model ? ::opendir(folderName.constData()) : nullptr;
    if (!listing)
        return files;
    while (const dirent *entry = ::readdir(listing)) {
        const QString name = rtf::decodeFileName(entry->d_name);
        // Names Qt can spell are left to the source model, or their files would appear twice.
        // Filters are matched against the name as shown.
        if (rtf::qtSpellsFileName(name) || !listed(*model, rtf::shownFileName(name)))
            continue;
        // The root folder already ends in a slash: "/" gives "/name", "/tmp" gives "/tmp/name".
        const QString path = folder.endsWith('/') ? folder + name : folder + '/' + name;
        struct stat status = {};
        // stat() follows links, so a link to a folder is left out like a folder, and a dangling
        // link fails and is skipped. It does not open the file, so a pipe cannot block here.
        if (::stat(rtf::encodeFileName(path).constData(), &status) != 0 || S_ISDIR(status.st_mode))
            continue;
        auto file = std::make_unique<File>();
        file->folder = owner;
        file->path = path;
        file->shownName = rtf::shownFileName(name);
        file->size = status.st_size;
        file->modified = QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec);
        files.push_back(std::move(file));
    }
    ::closedir(listing);
    // readdir() promises no order. Two files may share a shown name, as different undecodable
    // bytes look alike; only their paths tell them apart.
    std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) {
        return a->shownName < b->shownName;
    });
    return files;
}

int NonUtf8NamesModel::sourceRows(const QModelIndex &sourceParent) const
{
    // Asked afresh each time, since the source fills its folders in the background and the first
    // added row moves down as it grows.
    return sourceModel() ? sourceModel()->rowCount(sourceParent) : 0;
}

} // namespace platform
