// An open in the shown editor window, as the user meets it: how long until the first screen of
// the file is painted, and the longest the window's thread goes without turning its event loop
// (without answering a key or a paint) during the whole load.
#include "bench_documents.h"

#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr qsizetype MB = 1000 * 1000;

// When the text area was first painted holding some of the file.
class FirstScreen : public QObject
{
public:
    FirstScreen(const platform::RichTextBox &box, const QElapsedTimer &clock)
        : m_box(box)
        , m_clock(clock)
    {}

    qint64 paintedMs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paintedMs < 0
            && m_box.document()->characterCount() > 1)
            paintedMs = m_clock.elapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    const platform::RichTextBox &m_box;
    const QElapsedTimer &m_clock;
};

// Until the load has returned, or until also every paragraph is measured (untilSettled): the
// idle-time measuring holds the thread as well.
void openAndMeasure(benchmark::State &state,
                    const QString &path,
                    qint64 bytes,
                    bool untilSettled = false)
{
    bench::keepRecoveryCopies(false);
    for (auto _ : state) {
        editor::EditorWindow window;
        window.makeVisible();
        QCoreApplication::processEvents();
        platform::RichTextBox &text1 = *window.text1();
        text1.setText(QString());
        text1.document()->setModified(false);
        QElapsedTimer clock;
        FirstScreen first(text1, clock);
        text1.viewport()->installEventFilter(&first);
        // A timer of no interval fires at each turn of the event loop.
        qint64 lastTurn = 0;
        qint64 longestStall = 0;
        QTimer turns;
        QObject::connect(&turns, &QTimer::timeout, &window, [&] {
            const qint64 now = clock.elapsed();
            longestStall = std::max(longestStall, now - lastTurn);
            lastTurn = now;
        });
        bool done = false;
        QTimer::singleShot(0, &window, [&] {
            clock.start();
            turns.start(0);
            if (!text1.LoadFile(path, platform::FileFormat::RichText))
                state.SkipWithError("load failed");
            done = true;
        });
        while (!done || (untilSettled && !text1.layoutSettled()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 total = clock.elapsed();
        longestStall = std::max(longestStall, total - lastTurn);
        turns.stop();
        text1.viewport()->removeEventFilter(&first);
        state.SetIterationTime(double(first.paintedMs) / 1000);
        state.counters["load_ms"] = double(total);
        state.counters["longest_stall_ms"] = double(longestStall);
        window.close();
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

QString shortLines(qsizetype bytes)
{
    const QString line = QStringLiteral("the quick brown fox jumps over the lazy dog, again\n");
    return line.repeated(bytes / line.size());
}

// Plain text of short lines; timed until its first screen is painted.
void BM_OpenPlainTextProgressively(benchmark::State &state)
{
    QTemporaryDir directory;
    const QString path = directory.filePath("lines.txt");
    QFile file(path);
    const QByteArray bytes = shortLines(state.range(0) * MB).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0) {
        state.SkipWithError("the file could not be written");
        return;
    }
    file.close();
    openAndMeasure(state, path, bytes.size());
}
BENCHMARK(BM_OpenPlainTextProgressively)
    ->ArgName("MB")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Formatted RTF of about that many megabytes; timed until its first screen is painted.
void BM_OpenRtfProgressively(benchmark::State &state)
{
    // The benchmark documents hold some 1.45 bytes of RTF for each character.
    const bench::DocumentFiles &files = bench::documentFiles(state.range(0) * MB * 7 / 10);
    openAndMeasure(state, files.rtfPath, files.rtf.size());
}
BENCHMARK(BM_OpenRtfProgressively)
    ->ArgName("MB")
    ->Arg(1)
    ->Arg(10)
    ->Arg(20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One paragraph of RTF without a line break, a word in seven bold; timed until its first screen is
// painted, its counters until it is measured whole.
void BM_OpenOneParagraphProgressively(benchmark::State &state)
{
    QTemporaryDir directory;
    const QString path = directory.filePath("paragraph.rtf");
    QFile file(path);
    const QByteArray words = "the quick brown fox jumps over the lazy dog, again ";
    QByteArray bytes = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs24 )";
    while (bytes.size() < state.range(0) * MB)
        bytes += "{\\b " + words + "}" + words.repeated(6);
    bytes += "\\par}";
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0) {
        state.SkipWithError("the file could not be written");
        return;
    }
    file.close();
    openAndMeasure(state, path, bytes.size(), true);
}
BENCHMARK(BM_OpenOneParagraphProgressively)
    ->ArgName("MB")
    ->Arg(1)
    ->Arg(5)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
