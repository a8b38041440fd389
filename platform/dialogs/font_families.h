#pragma once

#include <QStringList>

namespace platform {

// The font dialog's list of families, by the names users know. Qt names a family that files of
// several makers provide "Name [maker]", once per maker, even where the makers are one under
// several spellings ("urw", "URW ") or unknown ("UKWN"), as the URW fonts installed both as
// Type 1 and as OpenType are. Each family is listed once by its own name, and with its maker only
// where two known makers really do share the name. Qt's generic "Sans Serif", "Serif" and
// "Monospace" are left out: they only repeat a family of the list under another name.
QStringList userFontFamilies(const QStringList &qtFamilies);

} // namespace platform
