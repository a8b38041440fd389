#pragma once

#include <QDateTime>
#include <QIdentityProxyModel>
#include <QPersistentModelIndex>

#include <map>
#include <memory>
#include <vector>

namespace platform {

// The file dialog's model with the files whose names are no UTF-8, which Qt's file-system model
// leaves out (Qt 6.4's QFileSystemIterator skips a name it cannot decode), added after the files
// it lists. Their paths keep the names' bytes (rtf::decodeFileName). Folders of such names are
// left out: the dialog could not enter them. Nothing is read but the folder and each file's status.
class NonUtf8NamesModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The path of a file this model added, or an empty string for the source model's rows.
    QString addedFilePath(const QModelIndex &index) const;
    // Lists the folders again, under the name filters the source model has now.
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;

private:
    struct Folder;
    struct File
    {
        const Folder *folder = nullptr;
        QString path;
        QString shownName; // U+FFFD for each byte that is no UTF-8, as file managers show it
        qint64 size = 0;
        QDateTime modified;
    };
    struct Folder
    {
        QPersistentModelIndex source;
        std::vector<std::unique_ptr<File>> files;
    };

    const File *fileOf(const QModelIndex &index) const;
    // The added files of the folder that a source index stands for, listed on first use.
    Folder *folderOf(const QModelIndex &sourceFolder) const;
    std::vector<std::unique_ptr<File>> listFiles(const QString &folder, const Folder *owner) const;
    int sourceRows(const QModelIndex &sourceParent) const;

    mutable std::map<QString, std::unique_ptr<Folder>> m_folders;
};

} // namespace platform
