#include "platform/control/rich_text_box.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A control as the editor window sets it up: wrapping at a window's width.
struct EditorBox : platform::RichTextBox
{
    EditorBox() { setRightMargin(12000); }
};

// About 10 MB of RTF as word processors write it: paragraphs of words in changing fonts, sizes,
// colours, bold, italic and underline, alignments, and accented and non-Latin text as \'hh and
// \u. Beside it the same characters as a UTF-8 plain-text file.
struct Corpus
{
    QTemporaryDir directory;
    QString rtfPath;
    QString textPath;
    QByteArray rtf;
    qint64 textBytes = 0;

    Corpus()
    {
        QRandomGenerator random(20240611);
        const char *words[] = {"the",
                               "quick",
                               "brown",
                               "fox",
                               "jumps",
                               "over",
                               "lazy",
                               "dog",
                               "document",
                               "paragraph",
                               "formatting",
                               "editor",
                               "Ostrel"};
        const char *special[]
            = {"caf\\'e9", "\\u8364?", "\\u1055?\\u1088?", "\\u20320?", "na\\'efve", "\\emdash"};
        const char *alignments[] = {"", "\\qc", "\\qr", "\\qj"};
        rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}"
              "{\\f1\\fswiss Liberation Sans;}{\\f2\\fmodern DejaVu Sans Mono;}}\n"
              "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;\\red0\\green0\\blue255;"
              "}\n"
              "\\uc1\\pard\\plain\\f0\\fs24\n";
        while (rtf.size() < 10 * 1000 * 1000) {
            rtf += "\\pard";
            rtf += alignments[random.bounded(4)];
            rtf += ' ';
            const int length = random.bounded(20, 120);
            for (int word = 0; word < length; ++word) {
                const bool formatted = random.bounded(8) == 0;
                if (formatted) {
                    rtf += "{";
                    rtf += random.bounded(2) ? "\\b" : "\\i";
                    if (random.bounded(3) == 0)
                        rtf += "\\ul";
                    rtf += "\\f" + QByteArray::number(random.bounded(3));
                    rtf += "\\fs" + QByteArray::number(16 + 2 * random.bounded(10));
                    rtf += "\\cf" + QByteArray::number(random.bounded(4));
                    rtf += ' ';
                }
                rtf += random.bounded(16) == 0 ? special[random.bounded(6)]
                                               : words[random.bounded(13)];
                if (formatted)
                    rtf += "}";
                rtf += word + 1 < length ? " " : "";
            }
            rtf += "\\par\n";
        }
        rtf += "}";

        rtfPath = directory.filePath("bench.rtf");
        textPath = directory.filePath("bench.txt");
        EditorBox box;
        QFile rtfFile(rtfPath);
        if (!rtfFile.open(QIODevice::WriteOnly) || rtfFile.write(rtf) != rtf.size())
            qFatal("cannot write %s", qPrintable(rtfPath));
        rtfFile.close();
        if (!box.LoadFile(rtfPath, platform::FileFormat::RichText)
            || !box.SaveFile(textPath, platform::FileFormat::PlainText))
            qFatal("cannot prepare %s", qPrintable(textPath));
        textBytes = QFileInfo(textPath).size();
    }
};

const Corpus &corpus()
{
    static const Corpus instance;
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
