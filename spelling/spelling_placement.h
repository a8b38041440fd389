#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace spelling {

struct SpellingPlacement
{
    QRect window;
    QPoint dialog;
};

// Where the spelling word processor's window and its dialog go: side by side, the window's text
// on the left and the dialog on its right, the pair centred over the window that asked for the
// check and kept on the screen. The window gives up width so that the dialog need not cover the
// word being asked about; only a screen narrower than the dialog and a useful text together makes
// them overlap. Sizes are the windows' own, without the frames.
SpellingPlacement placeSpellingWindows(const QRect &over,
                                       const QRect &screen,
                                       const QSize &window,
                                       const QSize &dialog);

} // namespace spelling
