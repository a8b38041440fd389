#include "bench_documents.h"

#include "editor/editor_window.h"
#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype MB = 1000 * 1000;

void press(QWidget &target, Qt::Key key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &up);
}

// The editor window as the user has it (offscreen), with the formatted document loaded and laid
// out to its end, the caret in the middle. Each key goes through the window's event handling and
// is painted before the next one, as when a user types.
void typeInMiddle(benchmark::State &state, qsizetype characters, bool tables)
{
    const bench::DocumentFiles &files = bench::documentFiles(characters, tables);
    editor::EditorWindow window;
    window.makeVisible();
    platform::RichTextBox &box = *window.text1();
    if (!box.LoadFile(files.rtfPath, platform::FileFormat::RichText))
        state.SkipWithError("load failed");
    QTextDocument &document = *box.document();
    // Settled, as after some idle time: every paragraph measured.
    document.documentLayout()->blockBoundingRect(document.lastBlock());
    if (const auto *layout = qobject_cast<platform::DocumentLayout *>(document.documentLayout()))
        while (!layout->measuredAll())
            QApplication::processEvents();
    box.setSelStart(document.characterCount() / 2);
    box.ensureCursorVisible();
    QApplication::processEvents();
    bool typeLetter = true;
    for (auto _ : state) {
        // A letter and then Backspace, so the document keeps its size.
        if (typeLetter)
            press(box, Qt::Key_X, QStringLiteral("x"));
        else
            press(box, Qt::Key_Backspace, QString());
        typeLetter = !typeLetter;
        QApplication::processEvents();
    }
    state.counters["characters"] = double(document.characterCount());
}

void BM_TypeInMiddle(benchmark::State &state)
{
    typeInMiddle(state, state.range(0) * MB, false);
}
BENCHMARK(BM_TypeInMiddle)->Apply(bench::documentSizes);

// The same with a small table after about every twentieth paragraph.
void BM_TypeInMiddleWithTables(benchmark::State &state)
{
    typeInMiddle(state, state.range(0) * MB, true);
}
BENCHMARK(BM_TypeInMiddleWithTables)->Apply(bench::documentSizes);

} // namespace
