#include "bench_documents.h"

#include "platform/control/rich_text_box.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A control as the editor window sets it up: wrapping at a window's width.
struct EditorBox : platform::RichTextBox
{
    EditorBox() { setRightMargin(12000); }
};

constexpr qsizetype MB = 1000 * 1000;

// About 10 MB of document characters, as formatted RTF and as plain text.
using Corpus = bench::DocumentFiles;

const Corpus &corpus()
{
    return bench::documentFiles(10 * MB);
}

void reportRate(benchmark::State &state, qint64 bytes)
{
    state.counters["MB/s"]
        = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = double(bytes) / 1e6;
}

// Times parsing formatted RTF into the model, without a document.
void BM_RtfRead(benchmark::State &state)
{
    const Corpus &data = bench::documentFiles(state.range(0) * MB);
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::readRtf(data.rtf));
    reportRate(state, data.rtf.size());
}
BENCHMARK(BM_RtfRead)->Apply(bench::documentSizes);

void load(benchmark::State &state, const QString &path, qint64 bytes)
{
    EditorBox box;
    for (auto _ : state) {
        if (!box.LoadFile(path, platform::FileFormat::RichText))
            state.SkipWithError("load failed");
    }
    reportRate(state, bytes);
}

// The control's LoadFile, hidden: file, parse and document, with only the first pass of its lazy
// layout and no paint, for as many million characters (BM_OpenRtfFirstScreen and
// BM_OpenRtfUntilIdle time what the user waits for in the window).
// Times LoadFile of formatted RTF into a hidden control, up to the first pass of its layout.
void BM_RtfLoad(benchmark::State &state)
{
    const Corpus &files = bench::documentFiles(state.range(0) * MB);
    load(state, files.rtfPath, files.rtf.size());
}
BENCHMARK(BM_RtfLoad)->Apply(bench::documentSizes);

// The same characters in one table, a row for each paragraph.
// Times LoadFile of one large table into a hidden control, up to the first pass of its layout.
void BM_RtfLoadLargeTable(benchmark::State &state)
{
    const Corpus &files = bench::documentFiles(state.range(0) * MB, bench::Tables::OneLarge);
    load(state, files.rtfPath, files.rtf.size());
}
BENCHMARK(BM_RtfLoadLargeTable)->Apply(bench::documentSizes);

// The same characters loaded from a plain-text file: what the RTF load is measured against.
// Times LoadFile of plain text into a hidden control, up to the first pass of its layout.
void BM_PlainTextLoad(benchmark::State &state)
{
    const Corpus &files = bench::documentFiles(state.range(0) * MB);
    load(state, files.textPath, files.textBytes);
}
BENCHMARK(BM_PlainTextLoad)->Apply(bench::documentSizes);

// A font table of that many fonts, each used by one word: the formats must not collide.
// Times LoadFile into a hidden control of a document whose words each have a font of their own.
void BM_RtfLoadDistinctFonts(benchmark::State &state)
{
    const int fonts = int(state.range(0));
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (int font = 0; font < fonts; ++font)
        rtf += "{\\f" + QByteArray::number(font) + " Font " + QByteArray::number(font) + ";}";
    rtf += "}\n";
    for (int font = 0; font < fonts; ++font)
        rtf += "{\\f" + QByteArray::number(font) + " word} ";
    rtf += "}";
    QTemporaryDir directory;
    const QString path = directory.filePath("fonts.rtf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        state.SkipWithError("cannot write");
    file.close();
    load(state, path, rtf.size());
}
BENCHMARK(BM_RtfLoadDistinctFonts)
    ->ArgName("fonts")
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);

// 100 MB of plain text in 6.5 million short lines, each a paragraph of the document.
// Times LoadFile of 100 MB of short plain-text lines into a hidden control.
void BM_PlainTextLoadShortLines(benchmark::State &state)
{
    QTemporaryDir directory;
    const QString path = directory.filePath("lines.txt");
    QFile file(path);
    const QByteArray line = "a short line 1\n";
    if (!file.open(QIODevice::WriteOnly))
        state.SkipWithError("cannot write");
    const QByteArray block = line.repeated(65536);
    qint64 written = 0;
    while (written < state.range(0) * MB)
        written += file.write(block);
    file.close();
    load(state, path, written);
}
BENCHMARK(BM_PlainTextLoadShortLines)
    ->ArgName("MB")
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Times the control's SaveFile of the loaded document: model from the document, markup, file.
void BM_RtfWrite(benchmark::State &state)
{
    const Corpus &data = corpus();
    EditorBox box;
    if (!box.LoadFile(data.rtfPath, platform::FileFormat::RichText))
        state.SkipWithError("load failed");
    const QString path = data.directory.filePath("written.rtf");
    for (auto _ : state) {
        if (!box.SaveFile(path, platform::FileFormat::RichText))
            state.SkipWithError("save failed");
    }
    reportRate(state, QFileInfo(path).size());
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);

// Times writing the RTF markup of a model, without the document or a file.
void BM_RtfWriteMarkup(benchmark::State &state)
{
    const Corpus &data = corpus();
    const rtf::RichText text = rtf::readRtf(data.rtf);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray rtf = rtf::writeRtf(text);
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.data());
    }
    reportRate(state, bytes);
}
BENCHMARK(BM_RtfWriteMarkup)->Unit(benchmark::kMillisecond);

} // namespace
