/*
 * Resolves a generic family through font matching and keeps only the resulting name.
 */
#include "platform/control/desktop_font.h"

#include <QFontInfo>
#include <QStringList>

namespace platform {

QFont desktopDefaultFont()
{
    constexpr double PointSize = 11;
    QFont generic;
    generic.setFamilies(QStringList{"sans-serif"});
    generic.setStyleHint(QFont::SansSerif);
    // QFontInfo reports the matched face, whereas generic.family() would return the requested
    // "sans-serif".
    QFont font(QFontInfo(generic).family());
    font.setPointSizeF(PointSize);
    return font;
}

} // namespace platform
