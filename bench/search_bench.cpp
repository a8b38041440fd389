#include "bench_documents.h"

#include "platform/dialogs/message_box.h"
#include "platform/control/rich_text_box.h"
#include "text_services/find_replace_state.h"
#include "text_services/open_find_replace.h"
#include "text_services/search_operations.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype MiB = qsizetype(1) << 20;

// 65 characters with one "fox": 10 MiB of these lines hold about 160,000 matches.
constexpr auto Line = "The quick brown fox jumps over the lazy dog near the river bank.\n";
// 105 characters with one "fox" and no line break: 1 MiB of these is one paragraph with about
// 10,000 matches; twice that shows how the cost grows with the paragraph.
constexpr auto Sentence = "The quick brown fox jumps over the lazy dog and then runs far away "
                          "into the deep green forest by the mill. ";

// A few runs of each: one run of the largest takes most of a second.
void lineSizes(benchmark::internal::Benchmark *sizes)
{
    sizes->ArgName("MiB")->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);
}

void paragraphSizes(benchmark::internal::Benchmark *sizes)
{
    sizes->ArgName("MiB")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
}

QString repeated(const QString &unit, qsizetype size)
{
    return unit.repeated(size / unit.size());
}

// The editor's control as the user has it: shown (offscreen), laid out, its messages answered.
class ShownEditor
{
public:
    ShownEditor()
    {
        m_box.resize(1000, 700);
        m_box.setRightMargin(m_box.widthTwips());
        m_box.show();
        platform::setMessageBoxHandler(
            [](const platform::MessageBoxCall &) { return platform::MessageAnswer::Ok; });
        // The Replace dialog, as Replace All needs: Find Next then searches forward too.
        text_services::Module1::OpenFindReplace(1, nullptr, &m_box);
    }
    ~ShownEditor()
    {
        text_services::Module1::findReplaceState().reset();
        platform::setMessageBoxHandler({});
    }
    ShownEditor(const ShownEditor &) = delete;
    ShownEditor &operator=(const ShownEditor &) = delete;

    void load(const QString &text, const QString &bold = {})
    {
        m_box.setText(text);
        if (!bold.isEmpty()) {
            // In one edit, as a load would make them: one layout of the paragraph, not one a word.
            QTextCursor cursor(m_box.document());
            cursor.beginEditBlock();
            QTextCharFormat format;
            format.setFontWeight(QFont::Bold);
            for (qsizetype at = text.indexOf(bold); at >= 0; at = text.indexOf(bold, at + 1)) {
                cursor.setPosition(int(at));
                cursor.setPosition(int(at + bold.size()), QTextCursor::KeepAnchor);
                cursor.mergeCharFormat(format);
            }
            cursor.endEditBlock();
        }
        m_box.setSelStart(0);
        // Laid out to its end, so that what is timed after it is not the load's own layout.
        bench::runUntilLayoutSettled(m_box);
    }
    platform::RichTextBox &box() { return m_box; }

private:
    platform::RichTextBox m_box;
};

// untilResponsive: also run the event loop until the layout has no work left for idle time, so
// that what the replacements cost the layout is timed too. Each occurrence of bold is made bold
// first.
void replaceAll(benchmark::State &state,
                const QString &text,
                bool untilResponsive = false,
                const QString &bold = {})
{
    ShownEditor editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.load(text, bold);
        state.ResumeTiming();
        text_services::Module1::ReplaceAll("fox", "cat", false, false);
        if (untilResponsive)
            bench::runUntilLayoutSettled(editor.box());
    }
    state.counters["matches"] = double(text.count("fox"));
}

// Times Replace All over many short paragraphs, up to its return.
void BM_ReplaceAllLines(benchmark::State &state)
{
    replaceAll(state, repeated(Line, state.range(0) * MiB));
}
BENCHMARK(BM_ReplaceAllLines)->Apply(lineSizes);

// Times Replace All over many short paragraphs until the layout has settled.
void BM_ReplaceAllLinesUntilResponsive(benchmark::State &state)
{
    replaceAll(state, repeated(Line, state.range(0) * MiB), true);
}
BENCHMARK(BM_ReplaceAllLinesUntilResponsive)->Apply(lineSizes);

// Times Replace All in one long paragraph, up to its return.
void BM_ReplaceAllOneParagraph(benchmark::State &state)
{
    replaceAll(state, repeated(Sentence, state.range(0) * MiB));
}
BENCHMARK(BM_ReplaceAllOneParagraph)->Apply(paragraphSizes);

// Times Replace All in one long paragraph until the layout has settled.
void BM_ReplaceAllOneParagraphUntilResponsive(benchmark::State &state)
{
    replaceAll(state, repeated(Sentence, state.range(0) * MiB), true);
}
BENCHMARK(BM_ReplaceAllOneParagraphUntilResponsive)->Apply(paragraphSizes);

// A bold word in every sentence: the formats between the matches kept, without reading the
// paragraph's runs again for each match.
// Times Replace All in one long formatted paragraph until the layout has settled.
void BM_ReplaceAllOneFormattedParagraph(benchmark::State &state)
{
    replaceAll(state, repeated(Sentence, state.range(0) * MiB), true, "quick");
}
BENCHMARK(BM_ReplaceAllOneFormattedParagraph)->Apply(paragraphSizes);

// The replaced paragraph merely loaded and shown: what laying it out costs the editor whatever
// made it, the floor under Replace All in one paragraph.
// Times setting one long paragraph as the text of the shown control until its layout has settled.
void BM_LoadOneParagraph(benchmark::State &state)
{
    ShownEditor editor;
    const QString text = repeated(Sentence, state.range(0) * MiB).replace("fox", "cat");
    for (auto _ : state)
        editor.load(text);
}
BENCHMARK(BM_LoadOneParagraph)->Apply(paragraphSizes);

// sed doing the same replacement on the same text, in the same run, as the yardstick.
void sedReplaceAll(benchmark::State &state, const QString &text)
{
    const QString sed = QStandardPaths::findExecutable("sed");
    QTemporaryFile file;
    if (sed.isEmpty() || !file.open()) {
        state.SkipWithError("no sed, or no temporary file");
        return;
    }
    file.write(text.toUtf8());
    file.flush();
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(sed, {"s/fox/cat/g", file.fileName()});
        process.waitForFinished(-1);
        if (process.exitCode() != 0)
            state.SkipWithError("sed failed");
    }
}

// Times sed replacing in the short paragraphs' file, as the yardstick.
void BM_SedReplaceAllLines(benchmark::State &state)
{
    sedReplaceAll(state, repeated(Line, state.range(0) * MiB));
}
BENCHMARK(BM_SedReplaceAllLines)->Apply(lineSizes);

// Times sed replacing in the long paragraph's file, as the yardstick.
void BM_SedReplaceAllOneParagraph(benchmark::State &state)
{
    sedReplaceAll(state, repeated(Sentence, state.range(0) * MiB));
}
BENCHMARK(BM_SedReplaceAllOneParagraph)->Apply(paragraphSizes);

// Times one Find Next from the start of 10 MiB that finds nothing.
void BM_FindNextMissFromStart(benchmark::State &state)
{
    ShownEditor editor;
    editor.load(repeated(Line, 10 * MiB));
    for (auto _ : state) {
        editor.box().setSelStart(0);
        text_services::Module1::FindNext("zebra", false, false, true);
    }
}
BENCHMARK(BM_FindNextMissFromStart)->Unit(benchmark::kMillisecond);

// One press of Find Next reads from the caret to the next match, not the whole document.
// Times one Find Next that finds a match in the line after the caret.
void BM_FindNextHitNearCaret(benchmark::State &state)
{
    ShownEditor editor;
    editor.load(repeated(Line, 10 * MiB));
    for (auto _ : state) {
        if (editor.box().SelStart() > 9 * MiB)
            editor.box().setSelStart(0);
        text_services::Module1::FindNext("fox", false, false, true);
    }
}
BENCHMARK(BM_FindNextHitNearCaret)->Unit(benchmark::kMicrosecond);

} // namespace
