// What a recovery copy of a formatted document costs: each iteration is one change and its copy,
// from the key until the copy is on disk (the pause the editor waits for included); the
// counter ui_thread_ms is the window thread's CPU time in it, the snapshot, all the typing
// waits for; longest_stall_ms is the longest the window's thread went without a turn of its event
// loop from the key's end, which a key typed meanwhile would wait.
#include "bench_documents.h"

#include "editor/document_recovery.h"
#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

constexpr qsizetype MB = 1000 * 1000;

double threadCpuMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Times one key typed until its recovery copy is on disk, the pause before the copy included.
void BM_RecoveryCopy(benchmark::State &state)
{
    const bench::DocumentFiles &files = bench::documentFiles(state.range(0) * MB);
    bench::keepRecoveryCopies(true);
    editor::EditorWindow window;
    if (!bench::openSettled(window, files.rtfPath))
        state.SkipWithError("load failed");
    platform::RichTextBox &box = *window.text1();
    box.setSelStart(box.document()->characterCount() / 2);
    QApplication::processEvents();
    double uiThread = 0;
    qint64 longestStall = 0;
    for (auto _ : state) {
        QEventLoop written;
        QObject::connect(
            &window.recovery(), &editor::DocumentRecovery::writeEnded, &written, &QEventLoop::quit);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&box, &key);
        QElapsedTimer sinceTurn;
        sinceTurn.start();
        QTimer turns;
        turns.setInterval(1);
        QObject::connect(&turns, &QTimer::timeout, &written, [&] {
            longestStall = std::max(longestStall, sinceTurn.restart());
        });
        turns.start();
        const double before = threadCpuMilliseconds();
        written.exec();
        uiThread += threadCpuMilliseconds() - before;
    }
    state.counters["ui_thread_ms"] = benchmark::Counter(uiThread / double(state.iterations()));
    state.counters["longest_stall_ms"] = benchmark::Counter(double(longestStall));
    window.close();
}
BENCHMARK(BM_RecoveryCopy)->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
