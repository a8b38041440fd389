// A large plain-text paste into the shown editor window: how long it takes, and how long the
// window goes without a repaint meanwhile, while something asks for one every frame (as a
// progress indication would).
#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// The longest time between two paints of the widget it watches.
class RepaintGaps : public QObject
{
public:
    explicit RepaintGaps(const QElapsedTimer &clock)
        : m_clock(clock)
    {}

    qint64 longest = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const qint64 now = m_clock.elapsed();
            longest = std::max(longest, now - m_last);
            m_last = now;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer &m_clock;
    qint64 m_last = 0;
};

// Times a 100 MB plain-text paste into the shown window; the counter is its longest repaint gap.
void BM_PastePlainText(benchmark::State &state)
{
    const auto megabytes = qsizetype(state.range(0));
    const QString line = QStringLiteral("the quick brown fox jumps over the lazy dog, again\n");
    QApplication::clipboard()->setText(line.repeated(megabytes * 1024 * 1024 / line.size()));
    for (auto _ : state) {
        state.PauseTiming();
        editor::EditorWindow window;
        window.makeVisible();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        RepaintGaps gaps(clock);
        window.installEventFilter(&gaps);
        QTimer frames;
        frames.setInterval(16);
        QObject::connect(&frames, &QTimer::timeout, &window, [&window] { window.repaint(); });
        bool pasted = false;
        QTimer::singleShot(0, &window, [&] {
            window.text1()->paste();
            pasted = true;
        });
        state.ResumeTiming();
        clock.start();
        frames.start();
        while (!pasted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        state.PauseTiming();
        // The paint after the paste closes the last gap.
        const qint64 done = clock.elapsed();
        while (clock.elapsed() < done + 50)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        state.counters["longest_gap_ms"] = double(gaps.longest);
        window.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PastePlainText)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
