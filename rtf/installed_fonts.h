#pragma once

#include "rtf/rich_text.h"

#include <QHash>
#include <QString>

namespace rtf {

// The installed family that shows each font a document names: the font itself, else its
// alternative, else the face the system stands in for either (Liberation Sans for Arial), else a
// face of its kind (a serif one for \froman), else the document's default family.
//
// Qt asks fontconfig for the substitutes of every family it does not have, about a third of a
// millisecond each, so a font table of thousands of names would take seconds to show. Here an
// installed name is found in a set made once per process, and only a document's first few other
// names go through the system's matching.
class InstalledFonts
{
public:
    explicit InstalledFonts(QString defaultFamily);

    QString family(const Font &font);

private:
    QString shownFamily(const Font &font);

    QString m_defaultFamily;
    QHash<Font, QString> m_chosen;
    int m_uninstalled = 0;
};

} // namespace rtf
