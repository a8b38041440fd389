/*
 * Converts between twips and pixels, rounding to the nearest whole number: 15 twips at 96 DPI make
 * 1 pixel.
 */
#include "platform/control/twips.h"

#include <cmath>

namespace platform {

int twipsToPixels(int twips, double logicalDpi)
{
    return static_cast<int>(std::lround(twips * logicalDpi / TwipsPerInch));
}

int pixelsToTwips(int pixels, double logicalDpi)
{
    return static_cast<int>(std::lround(pixels * TwipsPerInch / logicalDpi));
}

} // namespace platform
