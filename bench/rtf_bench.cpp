#include "bench_documents.h"

#include "platform/control/rich_text_box.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

// A control as the editor window sets it up: wrapping at a window's width.
struct EditorBox : platform::RichTextBox
{
    EditorBox() { setRightMargin(12000); }
};

// About 10 MB of document characters, as formatted RTF and as plain text.
using Corpus = bench::DocumentFiles;

const Corpus &corpus()
{
    static const Corpus instance(10 * 1000 * 1000);
    return instance;
}

void reportRate(benchmark::State &state, qint64 bytes)
{
    state.counters["MB/s"]
        = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = double(bytes) / 1e6;
}

// Parsing alone, into the model.
void BM_RtfRead(benchmark::State &state)
{
    const Corpus &data = corpus();
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::readRtf(data.rtf));
    reportRate(state, data.rtf.size());
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);

void load(benchmark::State &state, const QString &path, qint64 bytes)
{
    EditorBox box;
    for (auto _ : state) {
        if (!box.LoadFile(path, platform::FileFormat::RichText))
            state.SkipWithError("load failed");
    }
    reportRate(state, bytes);
}

// The control's LoadFile end to end: file, parse and document.
void BM_RtfLoad(benchmark::State &state)
{
    load(state, corpus().rtfPath, corpus().rtf.size());
}
BENCHMARK(BM_RtfLoad)->Unit(benchmark::kMillisecond);

// The same characters loaded from a plain-text file: what the RTF load is measured against.
void BM_PlainTextLoad(benchmark::State &state)
{
    load(state, corpus().textPath, corpus().textBytes);
}
BENCHMARK(BM_PlainTextLoad)->Unit(benchmark::kMillisecond);

// The control's SaveFile of the loaded document: model from the document, markup, file.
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

// Markup alone, from the model.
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
