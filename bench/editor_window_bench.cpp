// The editor window inside a running application: its share of start-up, and opening a file in it
// as the user waits for it (bench/startup-and-memory measures the whole program from outside).
#include "bench_documents.h"
#include "paint_watch.h"

#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qsizetype MB = 1000 * 1000;

using bench::PaintWatch;

// Runs the event loop until text1 has been painted since watch was last reset.
bool waitForPaint(PaintWatch &watch)
{
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return watch.painted;
}

// From creating the window until text1 is first painted; closing and destroying it are not
// timed.
// Times creating the editor window and showing it until text1 is first painted.
void BM_EditorWindowShownAndPainted(benchmark::State &state)
{
    for (auto _ : state) {
        auto window = std::make_unique<editor::EditorWindow>();
        PaintWatch watch;
        window->text1()->viewport()->installEventFilter(&watch);
        window->makeVisible();
        const bool painted = waitForPaint(watch);
        state.PauseTiming();
        window->close();
        window.reset();
        state.ResumeTiming();
        if (!painted) {
            state.SkipWithError("the editor window was never painted");
            return;
        }
    }
}
BENCHMARK(BM_EditorWindowShownAndPainted)->Unit(benchmark::kMillisecond);

// What a user waits for when a file opens in the shown window: from the load until text1 shows
// its first screen painted (untilIdle false), or until also every paragraph is measured and the
// idle-time work has ended (untilIdle true).
void openInShownWindow(benchmark::State &state, const QString &path, qint64 bytes, bool untilIdle)
{
    bench::keepRecoveryCopies(false);
    editor::EditorWindow window;
    PaintWatch watch;
    window.text1()->viewport()->installEventFilter(&watch);
    window.makeVisible();
    if (!waitForPaint(watch))
        state.SkipWithError("the editor window was never painted");
    for (auto _ : state) {
        watch.painted = false;
        if (!window.text1()->LoadFile(path, platform::FileFormat::RichText))
            state.SkipWithError("load failed");
        if (!waitForPaint(watch))
            state.SkipWithError("the opened document was never painted");
        if (untilIdle)
            bench::runUntilLayoutSettled(*window.text1());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

// Times LoadFile of formatted RTF in the shown window until its first screen is painted.
void BM_OpenRtfFirstScreen(benchmark::State &state)
{
    const bench::DocumentFiles &files = bench::documentFiles(state.range(0) * MB);
    openInShownWindow(state, files.rtfPath, files.rtf.size(), false);
}
BENCHMARK(BM_OpenRtfFirstScreen)->Apply(bench::documentSizes);

// Times LoadFile of formatted RTF in the shown window until painted and the layout has settled.
void BM_OpenRtfUntilIdle(benchmark::State &state)
{
    const bench::DocumentFiles &files = bench::documentFiles(state.range(0) * MB);
    openInShownWindow(state, files.rtfPath, files.rtf.size(), true);
}
BENCHMARK(BM_OpenRtfUntilIdle)->Apply(bench::documentSizes);

// The same characters as plain text.
// Times LoadFile of plain text in the shown window until its first screen is painted.
void BM_OpenPlainTextFirstScreen(benchmark::State &state)
{
    const bench::DocumentFiles &files = bench::documentFiles(state.range(0) * MB);
    openInShownWindow(state, files.textPath, files.textBytes, false);
}
BENCHMARK(BM_OpenPlainTextFirstScreen)->Apply(bench::documentSizes);

} // namespace
