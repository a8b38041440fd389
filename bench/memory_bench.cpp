#include "bench_documents.h"

#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype MB = 1000 * 1000;

// Resident memory that the file, loaded and laid out, adds to the editor window, per character.
void measureMemory(benchmark::State &state, const QString &path)
{
    editor::EditorWindow window;
    window.makeVisible();
    QApplication::processEvents();
    platform::RichTextBox &box = *window.text1();
    const qint64 before = bench::residentBytes();
    for (auto _ : state) {
        if (!box.LoadFile(path, platform::FileFormat::RichText))
            state.SkipWithError("load failed");
        bench::runUntilLayoutSettled(box);
        QApplication::processEvents();
    }
    const double characters = box.document()->characterCount();
    state.counters["bytes/char"] = double(bench::residentBytes() - before) / characters;
    state.counters["characters"] = characters;
}

// Times one load of 10 MB of formatted RTF laid out to its end; the counter is its memory.
void BM_DocumentMemory(benchmark::State &state)
{
    measureMemory(state, bench::documentFiles(state.range(0) * MB).rtfPath);
}
// One iteration, since the baseline is taken once, before the loop.
BENCHMARK(BM_DocumentMemory)->ArgName("MB")->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

// Plain text in short lines, where what the layout keeps for each paragraph shows most.
// Times one load of 10 MB of short plain-text lines laid out to its end; the counter is its memory.
void BM_ShortLinesMemory(benchmark::State &state)
{
    // The line is 15 bytes long, so 10 MB gives 666666 lines.
    QTemporaryDir directory;
    const QString path = directory.filePath("lines.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || !file.write(QByteArray("a short line 1\n").repeated(state.range(0) * MB / 15)))
        state.SkipWithError("cannot write");
    file.close();
    measureMemory(state, path);
}
BENCHMARK(BM_ShortLinesMemory)
    ->ArgName("MB")
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
