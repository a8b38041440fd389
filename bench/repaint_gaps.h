#pragma once

#include <QtGlobal>

#include <functional>

namespace editor {
class EditorWindow;
}

namespace bench {

// How long work run in a window took, and the longest the window went without a paint
// meanwhile.
struct RepaintedWork
{
    qint64 totalMs = 0;
    qint64 longestGapMs = 0;
    // When, from the work's start, the longest gap ended.
    qint64 longestGapEndMs = 0;
};

// Runs work from the event loop of the shown window while a timer asks for a repaint of it every
// frame, as a progress indication would; the paint after the work closes the last gap.
RepaintedWork runWhileRepainting(editor::EditorWindow &window, const std::function<void()> &work);

} // namespace bench
