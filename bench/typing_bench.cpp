#include "bench_documents.h"

#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <vector>

namespace {

constexpr qsizetype MB = 1000 * 1000;

// The time the thread has run, in milliseconds.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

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

// The words a long paragraph is made of: Latin, or Hebrew, which reads right to left.
enum class Script { Latin, Hebrew };

// A plain-text file of one paragraph of words without a line break, made once for the run.
const QString &oneParagraphFile(qsizetype characters, Script script = Script::Latin)
{
    static QTemporaryDir directory;
    static std::map<std::pair<qsizetype, Script>, QString> paths;
    QString &path = paths[{characters, script}];
    if (path.isEmpty()) {
        path = directory.filePath(QString("paragraph-%1-%2.txt").arg(characters).arg(int(script)));
        const QByteArray words
            = script == Script::Latin
                  ? QByteArray("The quick brown fox jumps over the lazy dog, again and again. ")
                  : QString::fromUtf8("השועל החום המהיר קופץ מעל הכלב העצלן, שוב ושוב. ").toUtf8();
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
                                                     editor::EditorWindow &window,
                                                     Script script = Script::Latin)
{
    const QString &path = oneParagraphFile(state.range(0) * MB, script);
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

// Times keys pressed in the middle of a long paragraph, each painted: a letter typed, deleted
// and typed again, the caret moved by characters and words, a selection made by Shift+arrows,
// collapsed by an arrow and typed over, and a letter typed over in overwrite mode; a move just
// after an edit (Left after a letter, Right after Delete, Shift+Left after Backspace) is the
// first to place the caret in the edited text. Each key's time is a counter of its own, in
// milliseconds (the median of its presses), as is the time the caret's blinks take over a flash
// period after a letter is typed; the document keeps its size.
void BM_KeysInLongParagraph(benchmark::State &state)
{
    editor::EditorWindow window;
    const Script script = state.range(1) ? Script::Hebrew : Script::Latin;
    platform::RichTextBox &box = openInTheMiddleOfOneParagraph(state, window, script);
    struct Key
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    // Letters of the paragraph's script: a Latin one would have a Hebrew paragraph laid out whole.
    const QString x = script == Script::Latin ? "x" : QString::fromUtf8("ש");
    const QString y = script == Script::Latin ? "y" : QString::fromUtf8("ב");
    const QString z = script == Script::Latin ? "z" : QString::fromUtf8("ג");
    const Key keys[] = {
        {"letter", Qt::Key_X, Qt::NoModifier, x},
        {"Left", Qt::Key_Left, Qt::NoModifier, {}},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, {}},
        {"Right", Qt::Key_Right, Qt::NoModifier, {}},
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, {}},
        {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, {}},
        {"letter again", Qt::Key_X, Qt::NoModifier, x},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, {}},
        {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, {}},
        {"Shift+Left 2", Qt::Key_Left, Qt::ShiftModifier, {}},
        {"Right over a selection", Qt::Key_Right, Qt::NoModifier, {}},
        {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, {}},
        {"Left over a selection", Qt::Key_Left, Qt::NoModifier, {}},
        {"Shift+Right 2", Qt::Key_Right, Qt::ShiftModifier, {}},
        {"letter over a selection", Qt::Key_Y, Qt::NoModifier, y},
        {"Insert", Qt::Key_Insert, Qt::NoModifier, {}},
        {"letter in overwrite mode", Qt::Key_Z, Qt::NoModifier, z},
        {"Insert again", Qt::Key_Insert, Qt::NoModifier, {}},
    };
    // Each key's times, whose median is its counter: the recovery copy written now and then
    // falls to whichever key is pressed then.
    std::map<QString, std::vector<double>> spent;
    QElapsedTimer clock;
    for (auto _ : state) {
        for (const Key &key : keys) {
            clock.start();
            QKeyEvent down(QEvent::KeyPress, key.key, key.modifiers, key.text);
            QApplication::sendEvent(&box, &down);
            QApplication::processEvents();
            spent[key.name].push_back(clock.nsecsElapsed() / 1e6);
        }
        // The caret's blinks for a flash period after a letter typed, once the layout has settled:
        // the time the thread spends meanwhile.
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, x);
        QApplication::sendEvent(&box, &letter);
        bench::runUntilLayoutSettled(box);
        const double before = threadMilliseconds();
        QEventLoop blinking;
        QTimer::singleShot(
            QGuiApplication::styleHints()->cursorFlashTime(), &blinking, &QEventLoop::quit);
        blinking.exec();
        spent["blinks after a letter"].push_back(threadMilliseconds() - before);
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(&box, &backspace);
        QApplication::processEvents();
    }
    for (auto &[name, times] : spent) {
        const auto middle = times.begin() + times.size() / 2;
        std::nth_element(times.begin(), middle, times.end());
        state.counters[name.toStdString()] = *middle;
    }
}
BENCHMARK(BM_KeysInLongParagraph)
    ->ArgNames({"MB", "rtl"})
    ->Unit(benchmark::kMillisecond)
    ->Args({1, 0})
    ->Args({5, 0})
    ->Args({1, 1})
    ->Args({5, 1});

} // namespace
