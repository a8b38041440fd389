#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace testsupport {

// Files and folders named by their bytes, which may be no UTF-8, made by the system's calls in a
// folder and removed by them when this goes: QTemporaryDir lists a folder as Qt does, without
// such names, and could not remove it.
class RawNamedFiles
{
public:
    explicit RawNamedFiles(const QString &folder);
    ~RawNamedFiles();
    RawNamedFiles(const RawNamedFiles &) = delete;
    RawNamedFiles &operator=(const RawNamedFiles &) = delete;

    // name is relative to the folder; each returns false when the system refused.
    bool write(const QByteArray &name, const QByteArray &bytes);
    bool makeFolder(const QByteArray &name);
    // A file the code under test makes, removed with the others.
    void removeLater(const QByteArray &name);

    QByteArray bytes(const QByteArray &name) const;
    // The path as the program takes it (rtf::decodeFileName).
    QString path(const QByteArray &name) const;
    QByteArray systemPath(const QByteArray &name) const { return m_folder + name; }
    // The names in the folder, sorted, as the system lists them.
    QList<QByteArray> listing(const QByteArray &folder = {}) const;

private:
    QByteArray m_folder; // ends in '/'
    QList<QByteArray> m_made;
};

} // namespace testsupport
