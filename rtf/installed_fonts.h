#pragma once

#include <QHash>
#include <QString>

namespace rtf {

// The installed family that shows each font a document names. Qt asks fontconfig for the
// substitutes of every family it does not have, about a third of a millisecond each, so a font
// table of thousands of names would take seconds to show: here an installed name is found in a
// set made once per process, and only a document's first few other names go through the system's
// matching (which knows, for instance, which installed face stands in for Arial); the rest are
// shown in the document's default family.
class InstalledFonts
{
public:
    explicit InstalledFonts(QString defaultFamily);

    QString family(const QString &name);

private:
    QString m_defaultFamily;
    QHash<QString, QString> m_chosen; // by name as given
    int m_uninstalled = 0;
};

} // namespace rtf
