// Long work in the shown editor window: how long a 100 MB plain-text paste and open take, and how
// long the window goes without a repaint meanwhile, while something asks for one every frame (as
// a window moved over it would).
#include "repaint_gaps.h"

#include "bench_documents.h"
#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString shortLines(qsizetype megabytes)
{
    const QString line = QStringLiteral("the quick brown fox jumps over the lazy dog, again\n");
    return line.repeated(megabytes * 1024 * 1024 / line.size());
}

void report(benchmark::State &state, const bench::RepaintedWork &work)
{
    state.SetIterationTime(double(work.totalMs) / 1000);
    state.counters["longest_gap_ms"] = double(work.longestGapMs);
    state.counters["longest_gap_end_ms"] = double(work.longestGapEndMs);
}

// Times a paste of what the clipboard holds into a new shown window, each iteration.
void timePastes(benchmark::State &state)
{
    for (auto _ : state) {
        editor::EditorWindow window;
        window.makeVisible();
        QCoreApplication::processEvents();
        report(state, bench::runWhileRepainting(window, [&window] { window.text1()->paste(); }));
        window.close();
    }
}

// Times a 100 MB plain-text paste into the shown window; the counters are its longest repaint gap
// and when that ended.
void BM_PastePlainText(benchmark::State &state)
{
    QApplication::clipboard()->setText(shortLines(state.range(0)));
    timePastes(state);
}
BENCHMARK(BM_PastePlainText)
    ->ArgName("MiB")
    ->Arg(100)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Times a 100 MB plain-text file's open into the shown window, as File > Open does over an empty
// document; the same counters.
void BM_OpenPlainText(benchmark::State &state)
{
    bench::keepRecoveryCopies(false);
    QTemporaryDir directory;
    const QString path = directory.filePath("lines.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(shortLines(state.range(0)).toUtf8()) < 0) {
        state.SkipWithError("the file could not be written");
        return;
    }
    file.close();
    for (auto _ : state) {
        editor::EditorWindow window;
        window.makeVisible();
        QCoreApplication::processEvents();
        report(state, bench::runWhileRepainting(window, [&window, &path] {
                   (void)window.text1()->LoadFile(path, platform::FileFormat::RichText);
               }));
        window.close();
    }
}
BENCHMARK(BM_OpenPlainText)
    ->ArgName("MiB")
    ->Arg(100)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

// Times Save As of a formatted document of so many million characters into the shown window, as
// RTF and as plain text; the same counters.
void BM_SaveAs(benchmark::State &state)
{
    bench::keepRecoveryCopies(false);
    const auto format = platform::FileFormat(state.range(0));
    const bench::DocumentFiles &files = bench::documentFiles(state.range(1) * 1000 * 1000);
    QTemporaryDir directory;
    const QString path = directory.filePath("saved");
    for (auto _ : state) {
        editor::EditorWindow window;
        if (!bench::openSettled(window, files.rtfPath)) {
            state.SkipWithError("the file could not be opened");
            return;
        }
        report(state, bench::runWhileRepainting(window, [&window, &path, format] {
                   (void)window.text1()->SaveFile(path, format);
               }));
        window.close();
    }
}
BENCHMARK(BM_SaveAs)
    ->ArgNames({"plain", "Mchars"})
    ->ArgsProduct({{0, 1}, {10, 100}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Times a paste of formatted markup (paragraphs of bold, italic and coloured words) of so many
// megabytes into the shown window; the same counters.
void BM_PasteRichText(benchmark::State &state)
{
    const QString paragraph = QStringLiteral(
        "<p>plain <b>bold</b> and <i>italic</i> text with <span style=\"color:#ff0000\">colour"
        "</span> in a paragraph of words</p>\n");
    auto *markup = new QMimeData;
    markup->setHtml("<html><body>"
                    + paragraph.repeated(state.range(0) * 1024 * 1024 / paragraph.size())
                    + "</body></html>");
    QApplication::clipboard()->setMimeData(markup);
    timePastes(state);
}
BENCHMARK(BM_PasteRichText)
    ->ArgName("MiB")
    ->Arg(10)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Times a paste of a numbered list of so many thousand items of formatted words into the shown
// window; the same counters. Qt takes time in the square of a list's length to build it.
void BM_PasteRichTextList(benchmark::State &state)
{
    QString html = "<ol>";
    for (int i = 0; i < state.range(0) * 1000; ++i)
        html += QString("<li>item <b>%1</b> of a long <i>list</i></li>").arg(i);
    auto *markup = new QMimeData;
    markup->setHtml(html + "</ol>");
    QApplication::clipboard()->setMimeData(markup);
    timePastes(state);
}
BENCHMARK(BM_PasteRichTextList)
    ->ArgName("kitems")
    ->Arg(20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
