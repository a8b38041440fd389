// The editor window's share of start-up: created, shown and painted once, inside a running
// application (bench/startup-and-memory measures the whole program from outside).
#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <benchmark/benchmark.h>

namespace {

// Notes the first paint of the widget it watches.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

void BM_EditorWindowShownAndPainted(benchmark::State &state)
{
    for (auto _ : state) {
        editor::EditorWindow window;
        PaintWatch watch;
        window.text1()->viewport()->installEventFilter(&watch);
        window.makeVisible();
        QElapsedTimer waited;
        waited.start();
        while (!watch.painted && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!watch.painted) {
            state.SkipWithError("the editor window was never painted");
            return;
        }
        state.PauseTiming();
        window.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorWindowShownAndPainted)->Unit(benchmark::kMillisecond);

} // namespace
