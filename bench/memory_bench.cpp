#include "bench_documents.h"

#include "editor/editor_window.h"
#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"

#include <QApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype MB = 1000 * 1000;

// Resident memory that a loaded and laid-out document adds to the editor window, per character.
void BM_DocumentMemory(benchmark::State &state)
{
    const bench::DocumentFiles &files = bench::documentFiles(state.range(0) * MB);
    editor::EditorWindow window;
    window.makeVisible();
    QApplication::processEvents();
    platform::RichTextBox &box = *window.text1();
    const qint64 before = bench::residentBytes();
    for (auto _ : state) {
        if (!box.LoadFile(files.rtfPath, platform::FileFormat::RichText))
            state.SkipWithError("load failed");
        if (const auto *layout
            = qobject_cast<platform::DocumentLayout *>(box.document()->documentLayout()))
            while (!layout->measuredAll())
                QApplication::processEvents();
        QApplication::processEvents();
    }
    const double characters = box.document()->characterCount();
    state.counters["bytes/char"] = double(bench::residentBytes() - before) / characters;
    state.counters["characters"] = characters;
}
BENCHMARK(BM_DocumentMemory)->ArgName("MB")->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
