#pragma once

#include <QFont>

namespace platform {

// The font of a new document: the face fontconfig gives the desktop's "sans-serif" (DejaVu Sans,
// Liberation Sans…), under that face's own name, at 11 points. Qt's generic "Sans Serif" would
// reach the RTF font table as a name that no other program knows, which each replaces with a
// face of its own.
QFont desktopDefaultFont();

} // namespace platform
