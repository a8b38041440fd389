#include "platform/dialogs/message_box.h"
#include "platform/control/rich_text_box.h"
#include "text_services/find_replace_state.h"
#include "text_services/open_find_replace.h"
#include "text_services/search_operations.h"

#include <QApplication>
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
        platform::setMessageBoxHandler([](const platform::MessageBoxCall &) {});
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

    void load(const QString &text)
    {
        m_box.setText(text);
        m_box.setSelStart(0);
        QApplication::processEvents();
    }
    platform::RichTextBox &box() { return m_box; }

private:
    platform::RichTextBox m_box;
};

// untilResponsive: also let the event loop run once, as it does before the editor takes the next
// input: the repaint at the caret, and whatever layout that needs.
void replaceAll(benchmark::State &state, const QString &text, bool untilResponsive = false)
{
    ShownEditor editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.load(text);
        state.ResumeTiming();
        text_services::Module1::ReplaceAll("fox", "cat", false, false);
        if (untilResponsive)
            QApplication::processEvents();
    }
    state.counters["matches"] = double(text.count("fox"));
}

void BM_ReplaceAllLines(benchmark::State &state)
{
    replaceAll(state, repeated(Line, state.range(0) * MiB));
}
BENCHMARK(BM_ReplaceAllLines)
    ->ArgName("MiB")
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ReplaceAllLinesUntilResponsive(benchmark::State &state)
{
    replaceAll(state, repeated(Line, state.range(0) * MiB), true);
}
BENCHMARK(BM_ReplaceAllLinesUntilResponsive)
    ->ArgName("MiB")
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ReplaceAllOneParagraph(benchmark::State &state)
{
    replaceAll(state, repeated(Sentence, state.range(0) * MiB));
}
BENCHMARK(BM_ReplaceAllOneParagraph)
    ->ArgName("MiB")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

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
