#include "spelling/spelling_placement.h"

#include <algorithm>

namespace spelling {

namespace {

// Between the window and the dialog, room for the frames the window manager draws.
constexpr int Gap = 8;
constexpr int NarrowestText = 320;

// The start that centres length over the middle, kept within [low, high) where it fits.
int centredWithin(int middle, int length, int low, int high)
{
    return std::max(low, std::min(middle - length / 2, high - length));
}

} // namespace

SpellingPlacement placeSpellingWindows(const QRect &over,
                                       const QRect &screen,
                                       const QSize &window,
                                       const QSize &dialog)
{
    const int textWidth
        = std::min(window.width(), std::max(NarrowestText, screen.width() - dialog.width() - Gap));
    const int height = std::min(window.height(), screen.height());
    const int pairWidth = textWidth + Gap + dialog.width();

    const int left = centredWithin(over.center().x(), pairWidth, screen.left(), screen.right() + 1);
    const int top = centredWithin(over.center().y(), height, screen.top(), screen.bottom() + 1);
    const int dialogLeft = std::min(left + textWidth + Gap, screen.right() + 1 - dialog.width());
    const int dialogTop = std::min(top, screen.bottom() + 1 - dialog.height());
    return {QRect(left, top, textWidth, height),
            QPoint(std::max(screen.left(), dialogLeft), std::max(screen.top(), dialogTop))};
}

} // namespace spelling
