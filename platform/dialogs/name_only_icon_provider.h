#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace platform {

// Icons and type names for the file dialogs, found from file names alone. Qt's own provider reads
// the first bytes of each listed file to find its type, and a read of /proc/kmsg or a pipe blocks
// the dialog, and with it the editor, for good.
class NameOnlyIconProvider : public QFileIconProvider
{
public:
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
    using QFileIconProvider::icon;

private:
    QMimeDatabase m_types;
};

} // namespace platform
