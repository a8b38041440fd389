#include "bench_documents.h"

#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr qsizetype MB = 1000 * 1000;

void press(QWidget &target, Qt::Key key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &up);
}

// Each key is painted before the next one, or its layout's idle-time work done as well.
enum class Settle { Painted, LaidOut };

void typeAtCaret(benchmark::State &state, platform::RichTextBox &box, Settle settle)
{
    bool typeLetter = true;
    for (auto _ : state) {
        // A letter and then Backspace, so the document keeps its size.
        if (typeLetter)
            press(box, Qt::Key_X, QStringLiteral("x"));
        else
            press(box, Qt::Key_Backspace, QString());
        typeLetter = !typeLetter;
        QApplication::processEvents();
        if (settle == Settle::LaidOut)
            bench::runUntilLayoutSettled(box);
    }
    state.counters["characters"] = double(box.document()->characterCount());
}

// The editor window as the user has it (offscreen), with the formatted document loaded and laid
// out to its end, the caret in the middle (in a paragraph or in the next table's first cell). Each
// key goes through the window's event handling and is painted before the next one, as when a user
// types. Recovery copies are kept as the user has them, or switched off in the settings.
enum class Where { Paragraph, Cell };
enum class Recovery { On, Off };

void typeInMiddle(benchmark::State &state,
                  qsizetype characters,
                  bench::Tables tables,
                  Where where,
                  Recovery recovery = Recovery::On)
{
    const bench::DocumentFiles &files = bench::documentFiles(characters, tables);
    bench::keepRecoveryCopies(recovery == Recovery::On);
    editor::EditorWindow window;
    if (!bench::openSettled(window, files.rtfPath))
        state.SkipWithError("load failed");
    platform::RichTextBox &box = *window.text1();
    QTextDocument &document = *box.document();
    int caret = document.characterCount() / 2;
    if (where == Where::Cell) {
        // The first cell of the first table after the middle.
        QTextBlock block = document.findBlock(caret);
        while (block.isValid() && document.frameAt(block.position()) == document.rootFrame())
            block = block.next();
        if (!block.isValid())
            state.SkipWithError("no table after the middle");
        caret = block.position();
    }
    box.setSelStart(caret);
    box.ensureCursorVisible();
    QApplication::processEvents();
    typeAtCaret(state, box, Settle::Painted);
}

// Times one key typed in the middle of the shown document and painted.
void BM_TypeInMiddle(benchmark::State &state)
{
    typeInMiddle(state, state.range(0) * MB, bench::Tables::None, Where::Paragraph);
}
BENCHMARK(BM_TypeInMiddle)->Apply(bench::documentSizes);

// The same with no recovery copies kept, to set beside it.
// Times one key typed in the middle and painted, with no recovery copies kept.
void BM_TypeInMiddleWithoutRecovery(benchmark::State &state)
{
    typeInMiddle(state, state.range(0) * MB, bench::Tables::None, Where::Paragraph, Recovery::Off);
}
BENCHMARK(BM_TypeInMiddleWithoutRecovery)->Apply(bench::documentSizes);

// The same with a small table after about every twentieth paragraph.
// Times one key typed in the middle of a document with tables and painted.
void BM_TypeInMiddleWithTables(benchmark::State &state)
{
    typeInMiddle(state, state.range(0) * MB, bench::Tables::Small, Where::Paragraph);
}
BENCHMARK(BM_TypeInMiddleWithTables)->Apply(bench::documentSizes);

// The same typed into a table cell in the middle.
// Times one key typed in a table cell in the middle and painted.
void BM_TypeInCellInMiddle(benchmark::State &state)
{
    typeInMiddle(state, state.range(0) * MB, bench::Tables::Small, Where::Cell);
}
BENCHMARK(BM_TypeInCellInMiddle)->Apply(bench::documentSizes);

// The same in the middle of a document that is one table, a row for each paragraph.
// Times one key typed in the middle of a document that is one table and painted.
void BM_TypeInLargeTable(benchmark::State &state)
{
    typeInMiddle(state, state.range(0) * MB, bench::Tables::OneLarge, Where::Cell);
}
BENCHMARK(BM_TypeInLargeTable)->Apply(bench::documentSizes);

// A plain-text file of one paragraph of words without a line break, made once for the run.
const QString &oneParagraphFile(qsizetype characters)
{
    static QTemporaryDir directory;
    static std::map<qsizetype, QString> paths;
    QString &path = paths[characters];
    if (path.isEmpty()) {
        path = directory.filePath(QString("paragraph-%1.txt").arg(characters));
        const QByteArray words = "The quick brown fox jumps over the lazy dog, again and again. ";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || !file.write(words.repeated(int(characters / words.size()))))
            path.clear();
    }
    return path;
}

// Opens a file of one paragraph of so many megabytes in the window, with the caret in its middle
// and the layout settled.
platform::RichTextBox &openInTheMiddleOfOneParagraph(benchmark::State &state,
                                                     editor::EditorWindow &window)
{
    const QString &path = oneParagraphFile(state.range(0) * MB);
    bench::keepRecoveryCopies(true);
    if (path.isEmpty() || !bench::openSettled(window, path))
        state.SkipWithError("load failed");
    platform::RichTextBox &box = *window.text1();
    box.setSelStart(box.document()->characterCount() / 2);
    box.ensureCursorVisible();
    bench::runUntilLayoutSettled(box);
    return box;
}

// Times one key typed in the middle of a document that is one long paragraph, until the view
// has settled: the key handled, the window painted and the layout's idle-time work done.
void BM_TypeInLongParagraph(benchmark::State &state)
{
    editor::EditorWindow window;
    platform::RichTextBox &box = openInTheMiddleOfOneParagraph(state, window);
    typeAtCaret(state, box, Settle::LaidOut);
}
BENCHMARK(BM_TypeInLongParagraph)->ArgName("MB")->Unit(benchmark::kMillisecond)->Arg(1)->Arg(5);

// Times a letter typed in the middle of a long paragraph and Left, Right, Ctrl+Left and
// Ctrl+Right after it, each painted, and a Backspace to keep the document's size.
void BM_ArrowsAfterTypingInLongParagraph(benchmark::State &state)
{
    editor::EditorWindow window;
    platform::RichTextBox &box = openInTheMiddleOfOneParagraph(state, window);
    const auto key = [&box](Qt::Key pressed, Qt::KeyboardModifiers modifiers, const QString &text) {
        QKeyEvent down(QEvent::KeyPress, pressed, modifiers, text);
        QApplication::sendEvent(&box, &down);
        QApplication::processEvents();
    };
    for (auto _ : state) {
        key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        key(Qt::Key_Left, Qt::NoModifier, QString());
        key(Qt::Key_Right, Qt::NoModifier, QString());
        key(Qt::Key_Left, Qt::ControlModifier, QString());
        key(Qt::Key_Right, Qt::ControlModifier, QString());
        key(Qt::Key_Backspace, Qt::NoModifier, QString());
    }
}
BENCHMARK(BM_ArrowsAfterTypingInLongParagraph)
    ->ArgName("MB")
    ->Unit(benchmark::kMillisecond)
    ->Arg(1)
    ->Arg(5);

} // namespace
