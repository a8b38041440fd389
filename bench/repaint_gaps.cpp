/*
 * Runs the work from a zero-delay timer while a 16 ms timer repaints the window, and an event
 * filter on that window measures the time between paints. Both the total and the gaps are read off
 * one clock, started before the event loop turns, so they share a zero.
 */
#include "repaint_gaps.h"

#include "editor/editor_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>

namespace bench {

namespace {

// The longest time between two paints of the widget it watches.
class RepaintGaps : public QObject
{
public:
    explicit RepaintGaps(const QElapsedTimer &clock)
        : m_clock(clock)
    {}

    qint64 longest = 0;
    qint64 longestEnd = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const qint64 now = m_clock.elapsed();
            // Of equal gaps the first is kept. Paints at 16, 32 and 500 ms give a longest gap of
            // 468 that ended at 500.
            if (now - m_last > longest) {
                longest = now - m_last;
                longestEnd = now;
            }
            m_last = now;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer &m_clock;
    qint64 m_last = 0;
};

} // namespace

RepaintedWork runWhileRepainting(editor::EditorWindow &window, const std::function<void()> &work)
{
    QElapsedTimer clock;
    RepaintGaps gaps(clock);
    window.installEventFilter(&gaps);
    QTimer frames;
    frames.setInterval(16);
    QObject::connect(&frames, &QTimer::timeout, &window, [&window] { window.repaint(); });
    bool done = false;
    QTimer::singleShot(0, &window, [&] {
        work();
        done = true;
    });
    clock.start();
    frames.start();
    // The frame timer needs a turning event loop, so work that never turns it shows as one gap
    // over its whole length.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const qint64 total = clock.elapsed();
    // The total is already taken, so these 50 ms, room for about three frames, stay out of it,
    // though the last gap can end later than the total.
    while (clock.elapsed() < total + 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window.removeEventFilter(&gaps);
    return {total, gaps.longest, gaps.longestEnd};
}

} // namespace bench
