// An open in the shown editor window lets the event loop run between its parts: meanwhile the
// document is read only, what would edit or read it whole waits or is refused, Find works over
// what is loaded, and a command that replaces or closes the document cancels the load.
#include "editor/document_recovery.h"
#include "editor/editor_window.h"
#include "editor/notice_line.h"
#include "platform/automation/dispatch.h"
#include "platform/control/long_work.h"
#include "platform/control/rich_text_box.h"
#include "support/scripted_common_dialog.h"
#include "support/scripted_editor.h"
#include "support/spelling_test_support.h"
#include "support/test_support.h"
#include "text_services/find_replace_state.h"
#include "text_services/open_find_replace.h"
#include "text_services/search_operations.h"

#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <functional>

using platform::RichTextBox;
using testsupport::ScriptedEditor;

namespace {

// Long enough for many parts, and so many turns of the event loop.
QString lines()
{
    return QStringLiteral("abcdefghijklmno\n").repeated(100000);
}

enum class Interruption { Open, New, Drop };

// When a command comes during the load: while the file is read (on a thread, before the document
// is touched), or between the parts that go into the document.
enum class Phase { Reading, BetweenParts };

// A word processor that notes whether the control was loading when it was called, and gives no
// document back.
class WatchingWordProcessor : public platform::automation::Dispatch
{
public:
    WatchingWordProcessor(const RichTextBox &box, int &whileLoading, int &calls)
        : m_box(box)
        , m_whileLoading(whileLoading)
        , m_calls(calls)
    {}

    base::Result<QVariant> invoke(const QString &,
                                  std::span<platform::automation::Argument>) override
    {
        ++m_calls;
        m_whileLoading += m_box.isLoading() ? 1 : 0;
        return QVariant();
    }

private:
    const RichTextBox &m_box;
    int &m_whileLoading;
    int &m_calls;
};

class ProgressiveOpenTest : public QObject
{
    Q_OBJECT

private:
    testsupport::MessageBoxRecorder m_messages;
    std::unique_ptr<testsupport::TemporaryWorkingDirectory> m_folder;
    std::unique_ptr<ScriptedEditor> m_editor;

    RichTextBox &text1() { return m_editor->text1(); }

    // Opens a file as File > Open does (the long one unless named), running during at the load's
    // first turn of the event loop in the phase given; the document was "start\n", unsaved when
    // modified.
    void openRunning(const std::function<void()> &during,
                     Phase phase = Phase::BetweenParts,
                     bool modified = true,
                     const QString &name = "lines.txt")
    {
        text1().setText("start\n");
        text1().document()->setModified(modified);
        if (!QFile::exists(m_folder->filePath(name)))
            QVERIFY(testsupport::writeFile(m_folder->filePath(name), lines().toUtf8()));
        bool ran = false;
        const auto runDuring = [&] {
            QVERIFY(text1().isLoading());
            // While the file is read, nothing of it is in the document yet.
            QCOMPARE(text1().Text() == "start\n", phase == Phase::Reading);
            during();
        };
        QMetaObject::Connection once;
        if (phase == Phase::Reading) {
            QTimer::singleShot(0, this, [&] {
                ran = true;
                runDuring();
            });
        } else {
            once = connect(&text1(), &RichTextBox::workProgress, this, [&] {
                if (!std::exchange(ran, true))
                    QTimer::singleShot(0, this, runDuring);
            });
        }
        m_editor->dialog->confirmFile(m_folder->filePath(name), 1);
        m_editor->choose("mnuopen");
        disconnect(once);
        QVERIFY(ran);
    }

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }
    void init()
    {
        platform::LongWork::setDelays(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
        m_folder = std::make_unique<testsupport::TemporaryWorkingDirectory>();
        m_editor = std::make_unique<ScriptedEditor>();
        m_editor->window->resize(800, 600);
        m_editor->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor->window.get()));
    }
    void cleanup()
    {
        m_editor.reset();
        platform::LongWork::setDelays(platform::LongWork::ShowAfter,
                                      platform::LongWork::PaintEvery);
        text_services::Module1::findReplaceState().reset();
        m_folder.reset();
        m_messages.clear();
    }

    // Keys typed meanwhile are typed once it has ended; a command that would change the document
    // is refused, with a line that says why, and no box to answer.
    void editsWaitForTheEnd()
    {
        bool readOnly = false;
        openRunning([&] {
            readOnly = text1().isReadOnly();
            QTest::keyClicks(&text1(), "ab");
            QTest::keyClick(&text1(), Qt::Key_Backspace);
            m_editor->choose("mnubold");
        });
        QVERIFY(readOnly);
        QVERIFY(!text1().isReadOnly());
        QCOMPARE(m_editor->window->noticeLine()->text(), platform::SlicedLoad::stillLoading());
        QVERIFY(m_messages.calls().empty());
        QTRY_COMPARE(text1().textAt(0, 17), QString("aabcdefghijklmno\n"));
        QCOMPARE(text1().Text().size(), lines().size() + 1);
        text1().setSelStart(0);
        text1().setSelLength(17);
        QCOMPARE(text1().SelBold(), false);
    }

    // Save As and the spelling round trip, whose automation object takes the whole document,
    // wait for the end: they never see a part of the file.
    void commandsThatReadItWholeWaitForTheEnd()
    {
        const QString saved = m_folder->filePath("saved.txt");
        int sentWhileLoading = 0;
        int sent = 0;
        const testsupport::ScopedClassRegistration wordBasic("Word.Basic", [&] {
            return std::make_unique<WatchingWordProcessor>(text1(), sentWhileLoading, sent);
        });
        bool savedWhileLoading = true;
        openRunning([&] {
            m_editor->dialog->confirmFile(saved, 2);
            m_editor->choose("mnusave");
            m_editor->choose("mnuspell");
            savedWhileLoading = QFile::exists(saved);
            // The check sends every paragraph; painting at each would take minutes.
            platform::LongWork::setDelays(platform::LongWork::ShowAfter,
                                          platform::LongWork::PaintEvery);
        });
        QVERIFY(!savedWhileLoading);
        QTRY_VERIFY(QFile::exists(saved));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), lines().toUtf8());
        QTRY_COMPARE_GT(sent, 0);
        QCOMPARE(sentWhileLoading, 0);
    }

    void cancelledBy_data()
    {
        QTest::addColumn<Interruption>("interruption");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QString>("after");
        for (const auto &[phase, when] : {std::pair(Phase::Reading, "while the file is read"),
                                          std::pair(Phase::BetweenParts, "between parts")}) {
            QTest::addRow("a second Open %s", when) << Interruption::Open << phase << "other file";
            QTest::addRow("New %s", when) << Interruption::New << phase << "";
            QTest::addRow("a file dropped %s", when) << Interruption::Drop << phase << "other file";
        }
    }
    // The document the load began over comes back first, so that the command's one undo step
    // leads back to it.
    void cancelledBy()
    {
        QFETCH(Interruption, interruption);
        QFETCH(Phase, phase);
        QFETCH(QString, after);
        const QString other = m_folder->filePath("other.txt");
        QVERIFY(testsupport::writeFile(other, "other file"));
        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(other)});
        openRunning(
            [&] {
                switch (interruption) {
                case Interruption::Open:
                    m_editor->dialog->confirmFile(other, 1);
                    m_editor->choose("mnuopen");
                    return;
                case Interruption::New:
                    m_editor->choose("mnuNew");
                    return;
                case Interruption::Drop: {
                    const QPoint at(10, 10);
                    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
                    QCoreApplication::sendEvent(text1().viewport(), &enter);
                    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
                    QCoreApplication::sendEvent(text1().viewport(), &drop);
                    return;
                }
                }
            },
            phase);
        QTRY_COMPARE(text1().Text(), after);
        QVERIFY(!text1().isLoading());
        QVERIFY(m_messages.calls().empty());
        text1().document()->undo();
        QCOMPARE(text1().Text(), QString("start\n"));
    }

    // Undo never holds the load itself: over a saved document there is nothing to undo, over
    // unsaved changes one step brings them back.
    void undoHoldsNoPartOfTheLoad_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::newRow("over a saved document") << false;
        QTest::newRow("over unsaved changes") << true;
    }
    void undoHoldsNoPartOfTheLoad()
    {
        QFETCH(bool, modified);
        openRunning([] {}, Phase::BetweenParts, modified);
        QCOMPARE(text1().Text(), lines());
        QCOMPARE(text1().document()->isUndoAvailable(), modified);
        text1().document()->undo();
        QCOMPARE(text1().Text(), modified ? QString("start\n") : lines());
    }

    // Find Next finds in what is loaded, and its selection stays once the rest is in.
    void findsInWhatIsLoaded()
    {
        int found = -1;
        openRunning([&] {
            text_services::Module1::OpenFindReplace(0, m_editor->window.get(), &text1());
            text1().setSelStart(20);
            text_services::Module1::FindNext("abc", false, true, true);
            found = text1().SelStart();
        });
        QCOMPARE(found, 32);
        QCOMPARE(text1().SelStart(), 32);
        QCOMPARE(text1().SelLength(), 3);
        QCOMPARE(text1().Text(), lines());
    }

    void closeKeepsTheDocumentBeforeTheLoad_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::newRow("closed while the file is read") << Phase::Reading;
        QTest::newRow("closed between parts") << Phase::BetweenParts;
    }
    // Closing the window cancels the load: the copy kept for the next start is the document the
    // load began over, whole, and the window says it closed only then.
    void closeKeepsTheDocumentBeforeTheLoad()
    {
        QFETCH(Phase, phase);
        QSignalSpy closed(m_editor->window.get(), &editor::EditorWindow::closed);
        bool closedInside = false;
        openRunning(
            [&] {
                m_editor->window->close();
                closedInside = !closed.isEmpty();
            },
            phase);
        QVERIFY(!closedInside);
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(text1().Text(), QString("start\n"));
        QFile copy(m_editor->window->recovery().copyPath());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        const QByteArray kept = copy.readAll();
        QVERIFY(kept.contains("start"));
        QVERIFY(!kept.contains("abcdefghijklmno"));
    }

    // A file refused once read (binary data) leaves the document as it was, unsaved and with its
    // history, and editable again; the message says why.
    void refusedAfterTheRead()
    {
        QVERIFY(testsupport::writeFile(m_folder->filePath("binary.txt"),
                                       QByteArray("text\0more\n", 10).repeated(100000)));
        bool readOnly = false;
        openRunning([&] { readOnly = text1().isReadOnly(); }, Phase::Reading, true, "binary.txt");
        QVERIFY(readOnly);
        QVERIFY(!text1().isLoading());
        QVERIFY(!text1().isReadOnly());
        QCOMPARE(text1().Text(), QString("start\n"));
        QVERIFY(text1().document()->isModified());
        QCOMPARE(m_messages.calls().size(), size_t(1));
        QCOMPARE(m_messages.calls().front().text,
                 QString("Cannot open \"%1\".\n\nThe file holds binary data, not text.")
                     .arg(m_folder->filePath("binary.txt")));
        text1().document()->undo();
        QCOMPARE(text1().Text(), QString());
    }
};

} // namespace

QTEST_MAIN(ProgressiveOpenTest)
#include "progressive_open_test.moc"
