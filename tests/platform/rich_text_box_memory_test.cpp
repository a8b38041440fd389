// Commands that run out of memory part-way: each must fail with a reason and leave the document
// and the file on disk as they were. Memory runs out for real, in a child process whose address
// space may grow only a little; under AddressSanitizer, which reserves terabytes up front, no such
// limit can be set, and these cases are skipped.
#include "platform/control/rich_text_box.h"
#include "support/address_space_limit.h"
#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

using platform::FileFormat;
using platform::RichTextBox;
using testsupport::fileContents;
using testsupport::writeFile;

namespace {

// Far less than any of the commands below needs for its large text.
constexpr long long Headroom = 16LL << 20;
// 20 million characters: 40 MB as the document's text.
constexpr int LargeLines = 1'000'000;
const QString Line = QStringLiteral("the quick brown fox\n");

enum class Command { OpenPlainText, OpenRtf, SaveRtf, SavePlainText, Paste, ReplaceRanges };

// What the child found, as its exit code.
enum Outcome { Kept = 0, Succeeded, WrongReason, DocumentChanged, FileChanged, NotShown };

QString largeText()
{
    return Line.repeated(LargeLines);
}

// Starts threads that wait until it goes, as long as any starts: the stacks of threads that have
// ended are kept for new ones, which start without more address space.
class EveryThreadTaken
{
public:
    EveryThreadTaken()
    {
        try {
            for (;;)
                m_threads.emplace_back([this] {
                    std::unique_lock lock(m_mutex);
                    m_released.wait(lock, [this] { return m_going; });
                });
        } catch (const std::system_error &) {
        }
    }
    ~EveryThreadTaken()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_going = true;
        }
        m_released.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }
    EveryThreadTaken(const EveryThreadTaken &) = delete;
    EveryThreadTaken &operator=(const EveryThreadTaken &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_going = false;
    std::vector<std::thread> m_threads;
};

} // namespace

class RichTextBoxMemoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::isolateTestEnvironment();
        if (!testsupport::addressSpaceCanBeLimited())
            QSKIP("AddressSanitizer reserves more address space than any limit would leave");
        QVERIFY(m_folder.isValid());
        // 40 MB of plain text, and RTF of 16 million characters of bold and plain words.
        QVERIFY(writeFile(m_folder.filePath("large.txt"), largeText().toUtf8()));
        QVERIFY(writeFile(m_folder.filePath("large.rtf"),
                          "{\\rtf1\\ansi "
                              + QByteArray("the {\\b quick} brown fox\\par\n").repeated(800'000)
                              + "}"));
    }

    void commandOutOfMemoryChangesNothing_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<bool>("largeDocument");
        QTest::addColumn<bool>("modified");

        QTest::newRow("open plain text over unsaved work")
            << Command::OpenPlainText << false << true;
        QTest::newRow("open RTF over unsaved work") << Command::OpenRtf << false << true;
        // Undo could not bring a saved document back: the room is looked for before it goes.
        QTest::newRow("open RTF over a saved document") << Command::OpenRtf << false << false;
        QTest::newRow("save RTF") << Command::SaveRtf << true << true;
        QTest::newRow("save plain text") << Command::SavePlainText << true << true;
        QTest::newRow("paste plain text") << Command::Paste << false << true;
        QTest::newRow("replace ranges") << Command::ReplaceRanges << true << true;
    }

    void commandOutOfMemoryChangesNothing()
    {
        QFETCH(Command, command);
        QFETCH(bool, largeDocument);
        QFETCH(bool, modified);

        RichTextBox box;
        box.setText(largeDocument ? largeText() : QString("Unsaved work"));
        box.document()->setModified(modified);
        const QString before = box.Text();
        const QString saved = m_folder.filePath("saved.rtf");
        QVERIFY(writeFile(saved, "old"));
        if (command == Command::Paste)
            QApplication::clipboard()->setText(largeText());
        std::vector<int> starts;
        if (command == Command::ReplaceRanges) {
            for (int line = 0; line < LargeLines; ++line)
                starts.push_back(line * int(Line.size()) + 16);
        }
        testsupport::MessageBoxRecorder messages;

        const int outcome = testsupport::runWithAddressSpaceHeadroom(Headroom, [&] {
            base::Result<void> result;
            switch (command) {
            case Command::OpenPlainText:
                result = box.LoadFile(m_folder.filePath("large.txt"), FileFormat::RichText);
                break;
            case Command::OpenRtf:
                result = box.LoadFile(m_folder.filePath("large.rtf"), FileFormat::RichText);
                break;
            case Command::SaveRtf:
                result = box.SaveFile(saved, FileFormat::RichText);
                break;
            case Command::SavePlainText:
                result = box.SaveFile(saved, FileFormat::PlainText);
                break;
            case Command::Paste:
                box.paste();
                if (messages.calls().size() != 1)
                    return NotShown;
                result = base::Failure{messages.calls().front().text};
                break;
            case Command::ReplaceRanges:
                result = box.replaceRanges(starts, 3, "wolverine");
                break;
            }
            testsupport::liftAddressSpaceLimit();
            if (result)
                return Succeeded;
            if (!result.error().contains("not enough memory"))
                return WrongReason;
            if (box.Text() != before || box.document()->isModified() != modified
                || box.document()->isRedoAvailable())
                return DocumentChanged;
            if (fileContents(saved) != "old")
                return FileChanged;
            return Kept;
        });
        QCOMPARE(outcome, int(Kept));
    }

    // The file is read on a thread of its own; with no thread to be had, it is read on the
    // window's thread, and the open ends with the file's text.
    void openWithoutAThreadReadsOnTheWindowsThread_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("shown");
        QTest::newRow("RTF, read and built in parts")
            << QByteArray("{\\rtf1\\ansi one {\\b two}\\par three}") << "one two\nthree";
        QTest::newRow("plain text") << QByteArray("one\ntwo") << "one\ntwo";
    }

    void openWithoutAThreadReadsOnTheWindowsThread()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, shown);
        const QString path = m_folder.filePath("small");
        QVERIFY(writeFile(path, contents));
        RichTextBox box;
        box.setText("Unsaved work");
        box.document()->setModified(true);
        enum { Read = 0, Failed, Hung, ReadOther, ThreadStarted };
        // Less than a thread's stack.
        const int outcome = testsupport::runWithAddressSpaceHeadroom(4LL << 20, [&] {
            const EveryThreadTaken taken;
            // An open that waits for a thread that never starts would never end.
            bool hung = false;
            QTimer::singleShot(std::chrono::seconds(30), &box, [&] {
                hung = true;
                box.cancelLoadThen([] {});
            });
            const base::Result<void> result = box.LoadFile(path, FileFormat::RichText);
            bool threadStarted = true;
            try {
                std::thread([] {}).join();
            } catch (const std::system_error &) {
                threadStarted = false;
            }
            testsupport::liftAddressSpaceLimit();
            if (threadStarted)
                return int(ThreadStarted);
            if (hung)
                return int(Hung);
            if (!result)
                return int(Failed);
            return box.Text() == shown ? int(Read) : int(ReadOther);
        });
        QCOMPARE(outcome, int(Read));
    }

private:
    QTemporaryDir m_folder;
};

QTEST_MAIN(RichTextBoxMemoryTest)
#include "rich_text_box_memory_test.moc"
