#pragma once

namespace platform {

constexpr int TwipsPerInch = 1440;

// Twips follow the screen's logical DPI, so geometry given in twips keeps its size on screen
// whatever the scale factor.
int twipsToPixels(int twips, double logicalDpi);
int pixelsToTwips(int pixels, double logicalDpi);

} // namespace platform
