// Commands over the whole of a large document in the shown editor window, timed as the user waits
// for them: from the keys or the button until the text area has painted the result and the window
// handles input again. The idle-time work that follows is not waited for.
#include "bench_documents.h"
#include "paint_watch.h"

#include "editor/editor_window.h"
#include "platform/dialogs/message_box.h"
#include "platform/control/rich_text_box.h"
#include "text_services/find_replace_state.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr qsizetype MB = 1000 * 1000;

using bench::PaintWatch;

// The formatted RTF document of that many characters, opened in a shown and active window and
// measured to its end, as after a while of reading it.
class OpenedDocument
{
public:
    explicit OpenedDocument(qsizetype characters)
    {
        bench::keepRecoveryCopies(false);
        // Replace All's closing message is answered at once, as a user's Enter would.
        platform::setMessageBoxHandler(
            [](const platform::MessageBoxCall &) { return platform::MessageAnswer::Ok; });
        const bench::DocumentFiles &files = bench::documentFiles(characters);
        m_files = &files;
        m_loaded
            = bench::openSettled(m_window, files.rtfPath) && QTest::qWaitForWindowActive(&m_window);
        text1().viewport()->installEventFilter(&m_watch);
    }

    ~OpenedDocument()
    {
        text_services::Module1::findReplaceState().reset();
        platform::setMessageBoxHandler({});
    }
    OpenedDocument(const OpenedDocument &) = delete;
    OpenedDocument &operator=(const OpenedDocument &) = delete;

    bool loaded() const { return m_loaded; }
    editor::EditorWindow &window() { return m_window; }
    platform::RichTextBox &text1() { return *m_window.text1(); }
    const bench::DocumentFiles &files() const { return *m_files; }

    // Milliseconds from the command's start until the text area has painted and an event posted
    // after that paint has been handled.
    qint64 untilAnswered(const std::function<void()> &command)
    {
        m_watch.painted = false;
        QElapsedTimer clock;
        clock.start();
        command();
        while (!m_watch.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        bool handled = false;
        QMetaObject::invokeMethod(
            &m_window, [&handled] { handled = true; }, Qt::QueuedConnection);
        while (!handled)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return clock.elapsed();
    }

    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(&text1(), key, modifiers);
    }

    void settle() { bench::runUntilLayoutSettled(text1()); }

private:
    editor::EditorWindow m_window;
    PaintWatch m_watch;
    const bench::DocumentFiles *m_files = nullptr;
    bool m_loaded = false;
};

void documentSizes(benchmark::internal::Benchmark *sizes)
{
    sizes->ArgName("MB")->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);
    sizes->UseManualTime()->Iterations(3);
}

// Runs the timed command once an iteration, between untimed steps that set it up and take it
// back, and reports the document's size in bytes of RTF.
void timeCommand(benchmark::State &state,
                 const std::function<void(OpenedDocument &)> &before,
                 const std::function<void(OpenedDocument &)> &command,
                 const std::function<void(OpenedDocument &)> &after)
{
    OpenedDocument document(state.range(0) * MB);
    if (!document.loaded()) {
        state.SkipWithError("the document did not open in an active window");
        return;
    }
    for (auto _ : state) {
        before(document);
        document.settle();
        state.SetIterationTime(double(document.untilAnswered([&] { command(document); })) / 1000);
        after(document);
        document.settle();
    }
    state.counters["rtf_MB"] = double(document.files().rtf.size()) / 1e6;
}

void selectAllBold(OpenedDocument &document)
{
    document.keys(Qt::Key_A);
    document.keys(Qt::Key_B);
}

void undo(OpenedDocument &document)
{
    document.keys(Qt::Key_Z);
}

void redo(OpenedDocument &document)
{
    document.keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

void nothing(OpenedDocument &) {}

// Times Ctrl+A until the window answers: under X it also offers the selection to other programs.
void BM_SelectAll(benchmark::State &state)
{
    timeCommand(
        state,
        nothing,
        [](OpenedDocument &document) { document.keys(Qt::Key_A); },
        [](OpenedDocument &document) { document.keys(Qt::Key_Home); });
}
BENCHMARK(BM_SelectAll)->Apply(documentSizes);

// Times Ctrl+A, Ctrl+B over the whole document until the window answers.
void BM_SelectAllBold(benchmark::State &state)
{
    timeCommand(state, nothing, selectAllBold, undo);
}
BENCHMARK(BM_SelectAllBold)->Apply(documentSizes);

// Times Ctrl+Z of a Select All + Bold until the window answers.
void BM_SelectAllBoldUndo(benchmark::State &state)
{
    timeCommand(state, selectAllBold, undo, nothing);
}
BENCHMARK(BM_SelectAllBoldUndo)->Apply(documentSizes);

// Times Ctrl+Shift+Z of an undone Select All + Bold until the window answers.
void BM_SelectAllBoldRedo(benchmark::State &state)
{
    timeCommand(
        state,
        [](OpenedDocument &document) {
            selectAllBold(document);
            document.settle();
            undo(document);
        },
        redo,
        undo);
}
BENCHMARK(BM_SelectAllBoldRedo)->Apply(documentSizes);

// Replace All of every "fox" from the start, pressed in the Replace dialog.
void replaceAll(OpenedDocument &)
{
    text_services::Module1::findReplaceState().ReplaceAllButton->click();
}

void openReplaceDialog(OpenedDocument &document)
{
    document.text1().setSelStart(0);
    document.window().mnureplace();
    auto &state = text_services::Module1::findReplaceState();
    state.DialogHandle->findChild<QLineEdit *>("edt1")->setText("fox");
    state.DialogHandle->findChild<QLineEdit *>("edt2")->setText("cat");
}

// Times Replace All in the Replace dialog until the window answers; sed_ms is sed's time for
// the same replacement in the document's text, as the yardstick.
void BM_ReplaceAll(benchmark::State &state)
{
    timeCommand(state, openReplaceDialog, replaceAll, undo);
    const QString sed = QStandardPaths::findExecutable("sed");
    const bench::DocumentFiles &files = bench::documentFiles(state.range(0) * MB);
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(sed, {"s/fox/cat/g", files.textPath});
    if (sed.isEmpty() || !process.waitForFinished(-1) || process.exitCode() != 0)
        state.SkipWithError("sed did not run");
    state.counters["sed_ms"] = double(clock.elapsed());
}
BENCHMARK(BM_ReplaceAll)->Apply(documentSizes);

} // namespace
