// Long work in the shown editor window: a load, a paste and a Replace All paint the window between
// their parts, show their share done in the progress line while they run and hide it after, keep
// Undo to one step, and let nothing else run inside them. The delays are set to nothing, so that
// every part paints and reports, whatever the machine's speed.
#include "editor/editor_window.h"
#include "editor/progress_line.h"
#include "platform/control/long_work.h"
#include "platform/control/rich_text_box.h"
#include "support/scripted_editor.h"
#include "support/test_support.h"
#include "text_services/find_replace_state.h"
#include "text_services/open_find_replace.h"
#include "text_services/search_operations.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <vector>

using platform::LongWork;
using platform::RichTextBox;
using testsupport::ScriptedEditor;

namespace {

// Lines of 16 characters: a part of 65,536 characters ends just after a line break.
QString lines(int count)
{
    return QStringLiteral("abcdefghijklmno\n").repeated(count);
}

QByteArray rtfLines(int count)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 "
           + QByteArray("plain and {\\b bold} text\\par\n").repeated(count) + "}";
}

// What the window showed at each paint during the work it watches.
class PaintRecord : public QObject
{
public:
    PaintRecord(editor::EditorWindow &window)
        : m_window(window)
    {
        window.text1()->viewport()->installEventFilter(this);
        window.progressLine()->installEventFilter(this);
    }

    // Runs work, recording the paints it makes.
    void during(const std::function<void()> &work)
    {
        m_recording = true;
        work();
        m_recording = false;
    }

    int textAreaPaints = 0;
    // Those while the progress line showed.
    int textAreaPaintsWithProgress = 0;
    // The progress line's text at each of its paints.
    QStringList progress;
    // The document's length and the view's top at the first paint of the text area.
    int firstPaintCharacters = -1;
    int firstPaintTop = -1;
    std::function<void()> atFirstPaint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_recording || event->type() != QEvent::Paint)
            return false;
        if (watched == m_window.progressLine()) {
            progress << m_window.progressLine()->text();
            return false;
        }
        RichTextBox &text1 = *m_window.text1();
        if (m_window.progressLine()->isVisible())
            ++textAreaPaintsWithProgress;
        if (textAreaPaints++ == 0) {
            firstPaintCharacters = text1.document()->characterCount();
            firstPaintTop = text1.topOfViewPosition();
            if (atFirstPaint)
                atFirstPaint();
        }
        return false;
    }

private:
    editor::EditorWindow &m_window;
    bool m_recording = false;
};

// The percentages shown, each line checked to read "<doing>… <n> %".
std::vector<int> percentages(const QStringList &shown, const QString &doing)
{
    std::vector<int> percents;
    const QRegularExpression form("^" + doing + QStringLiteral("… (\\d+) %$"));
    for (const QString &text : shown) {
        const QRegularExpressionMatch match = form.match(text);
        if (!match.hasMatch())
            return {};
        percents.push_back(match.captured(1).toInt());
    }
    return percents;
}

enum class Operation { OpenPlainText, OpenRtf, OpenOverUnsavedChanges, Paste, ReplaceAll };

class LongWorkTest : public QObject
{
    Q_OBJECT

private:
    testsupport::MessageBoxRecorder m_messages;
    std::unique_ptr<testsupport::TemporaryWorkingDirectory> m_folder;

    // The editor shown, its document "start\n".
    std::unique_ptr<ScriptedEditor> shownEditor()
    {
        auto editor = std::make_unique<ScriptedEditor>();
        editor->window->resize(800, 600);
        editor->window->show();
        if (!QTest::qWaitForWindowExposed(editor->window.get()))
            return nullptr;
        editor->text1().setText("start\n");
        editor->text1().document()->setModified(false);
        return editor;
    }

    void run(ScriptedEditor &editor, Operation operation)
    {
        RichTextBox &text1 = editor.text1();
        switch (operation) {
        case Operation::OpenOverUnsavedChanges:
            text1.document()->setModified(true);
            [[fallthrough]];
        case Operation::OpenPlainText:
            QVERIFY(testsupport::writeFile(m_folder->filePath("lines.txt"), lines(20000).toUtf8()));
            QVERIFY(
                text1.LoadFile(m_folder->filePath("lines.txt"), platform::FileFormat::RichText));
            return;
        case Operation::OpenRtf:
            QVERIFY(testsupport::writeFile(m_folder->filePath("lines.rtf"), rtfLines(20000)));
            QVERIFY(
                text1.LoadFile(m_folder->filePath("lines.rtf"), platform::FileFormat::RichText));
            return;
        case Operation::Paste:
            QApplication::clipboard()->setText(lines(20000));
            text1.paste();
            return;
        case Operation::ReplaceAll:
            text1.setText(lines(300));
            text1.setSelStart(0);
            text_services::Module1::OpenFindReplace(1, editor.window.get(), &text1);
            text_services::Module1::ReplaceAll("mno", "MNO", false, true);
            text_services::Module1::findReplaceState().reset();
            return;
        }
    }

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }
    void init()
    {
        LongWork::setDelays(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
        m_folder = std::make_unique<testsupport::TemporaryWorkingDirectory>();
    }
    void cleanup()
    {
        LongWork::setDelays(LongWork::ShowAfter, LongWork::PaintEvery);
        m_folder.reset();
        m_messages.clear();
    }

    void paintsAndShowsRisingShareWhileItRuns_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("doing");
        QTest::addColumn<bool>("textAreaLive");
        QTest::newRow("open of a long plain-text file")
            << Operation::OpenPlainText << "Loading" << true;
        QTest::newRow("open of a long RTF file") << Operation::OpenRtf << "Loading" << true;
        QTest::newRow("open over unsaved changes")
            << Operation::OpenOverUnsavedChanges << "Loading" << true;
        QTest::newRow("paste of long plain text") << Operation::Paste << "Pasting" << true;
        // The text area shows what it showed before while the layout is suspended.
        QTest::newRow("Replace All of many matches")
            << Operation::ReplaceAll << "Replacing" << false;
    }
    void paintsAndShowsRisingShareWhileItRuns()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, doing);
        QFETCH(bool, textAreaLive);
        const std::unique_ptr<ScriptedEditor> editor = shownEditor();
        QVERIFY(editor);
        PaintRecord record(*editor->window);
        record.during([&] { run(*editor, operation); });

        const std::vector<int> percents = percentages(record.progress, doing);
        QVERIFY2(percents.size() >= 3, qPrintable(record.progress.join(" | ")));
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QCOMPARE_LT(percents.front(), 50);
        QCOMPARE_GT(percents.back(), 50);
        QVERIFY(!editor->window->progressLine()->isVisible());
        if (!textAreaLive) {
            QCOMPARE(record.textAreaPaintsWithProgress, 0);
            return;
        }
        QCOMPARE_GE(record.textAreaPaintsWithProgress, int(percents.size()));
        // The first screen is drawn as soon as it is built, from the document's start.
        const int built = editor->text1().document()->characterCount();
        QCOMPARE_LT(record.firstPaintCharacters, built / 4);
        QCOMPARE(record.firstPaintTop, 0);
    }

    void shortWorkShowsNoProgress()
    {
        LongWork::setDelays(std::chrono::hours(1), std::chrono::milliseconds(0));
        const std::unique_ptr<ScriptedEditor> editor = shownEditor();
        QVERIFY(editor);
        PaintRecord record(*editor->window);
        record.during([&] { run(*editor, Operation::OpenPlainText); });
        QVERIFY(record.progress.isEmpty());
        QCOMPARE_GT(record.textAreaPaints, 0);
        QVERIFY(!editor->window->progressLine()->isVisible());
    }

    void isOneUndoStep_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("before");
        QTest::newRow("open over unsaved changes")
            << Operation::OpenOverUnsavedChanges << "start\n";
        QTest::newRow("paste") << Operation::Paste << "start\n";
    }
    void isOneUndoStep()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, before);
        const std::unique_ptr<ScriptedEditor> editor = shownEditor();
        QVERIFY(editor);
        RichTextBox &text1 = editor->text1();
        run(*editor, operation);
        const QString after = text1.Text();
        QVERIFY(after != before);
        text1.document()->undo();
        QCOMPARE(text1.Text(), before);
        text1.document()->redo();
        QCOMPARE(text1.Text(), after);
    }

    // Qt's own paste of plain text puts it in the format at the caret, and the paragraphs after
    // the first in the default paragraph format; a part that starts a paragraph must not take
    // the format of the text after the caret instead.
    void pasteInPartsGivesTheDocumentOfOnePaste()
    {
        const std::unique_ptr<ScriptedEditor> editor = shownEditor();
        QVERIFY(editor);
        RichTextBox &text1 = editor->text1();
        text1.setText("bold plain");
        text1.setSelStart(0);
        text1.setSelLength(4);
        text1.setSelBold(true);
        text1.setSelAlignment(platform::Alignment::Center);
        text1.setSelStart(4);
        QTextDocument expected;
        expected.setDefaultFont(text1.document()->defaultFont());
        QTextCursor cursor(&expected);
        cursor.insertFragment(QTextDocumentFragment(text1.document()));
        cursor.setPosition(4);
        // A surrogate pair across the second part's end, too.
        const QString text = lines(4096) + QString(65535, u'x') + QString::fromUtf8("😀") + "end";
        cursor.insertFragment(QTextDocumentFragment::fromPlainText(text));

        QApplication::clipboard()->setText(text);
        text1.paste();
        // The markup shows every paragraph's and run's format; the layout's state is no format.
        const QRegularExpression layoutState(" -qt-user-state:-?\\d+;");
        QCOMPARE(text1.document()->toHtml().remove(layoutState),
                 expected.toHtml().remove(layoutState));
    }

    // The files given at start wait for the window to be on the screen, where a long load can
    // paint it; before the window system shows it, Qt paints nothing.
    void workAfterFirstPaintWaitsForTheScreen()
    {
        ScriptedEditor editor;
        editor.window->resize(800, 600);
        PaintRecord record(*editor.window);
        int paintsBefore = -1;
        editor.window->afterFirstPaint([&] { paintsBefore = record.textAreaPaints; });
        record.during([&] {
            editor.window->show();
            QCOMPARE(paintsBefore, -1);
            QTRY_COMPARE_GT(paintsBefore, 0);
        });
        // Once painted, at once.
        bool ran = false;
        editor.window->afterFirstPaint([&] { ran = true; });
        QVERIFY(ran);
    }

    // Events that arrive while a paste runs wait for its end: a timer, a file dropped, a key.
    // (A load lets them in: see the progressive open's test.)
    void nothingRunsInsideIt()
    {
        const std::unique_ptr<ScriptedEditor> editor = shownEditor();
        QVERIFY(editor);
        RichTextBox &text1 = editor->text1();
        QVERIFY(testsupport::writeFile(m_folder->filePath("dropped.txt"), "dropped"));
        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(m_folder->filePath("dropped.txt"))});
        bool working = false;
        bool timerRanInside = false;
        bool timerRan = false;
        PaintRecord record(*editor->window);
        record.atFirstPaint = [&] {
            QTimer::singleShot(0, [&] {
                timerRan = true;
                timerRanInside = working;
            });
            // As a file manager's drag and drop arrive.
            const QPoint at(10, 10);
            QCoreApplication::postEvent(
                text1.viewport(),
                new QDragEnterEvent(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(
                text1.viewport(),
                new QDragMoveEvent(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(
                text1.viewport(),
                new QDropEvent(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(
                &text1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z"));
        };
        record.during([&] {
            working = true;
            run(*editor, Operation::Paste);
            working = false;
        });
        QCOMPARE_GT(record.textAreaPaints, 0);
        QCOMPARE(text1.Text(), lines(20000) + "start\n");
        QTRY_VERIFY(timerRan);
        QVERIFY(!timerRanInside);
        // The key is typed into the pasted document, then the dropped file replaces it.
        QTRY_COMPARE(text1.Text(), QString("dropped"));
        text1.document()->undo();
        QCOMPARE(text1.Text(), lines(20000) + "zstart\n");
    }
};

} // namespace

QTEST_MAIN(LongWorkTest)
#include "long_work_test.moc"
