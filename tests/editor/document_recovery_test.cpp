// The copy of an unsaved document: written soon after each change, taken up at the next start as
// it was, gone once nothing is left to lose, and faults that leave the editor working.
#include "editor/document_recovery.h"
#include "editor/editor_window.h"
#include "editor/notice_line.h"
#include "platform/control/rich_text_box.h"
#include "platform/toolbar/user_settings.h"
#include "rtf/recovery_file.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_writer.h"
#include "support/file_size_limit.h"
#include "support/scripted_common_dialog.h"
#include "support/scripted_editor.h"
#include "support/test_support.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <sys/stat.h>

using editor::DocumentRecovery;

namespace {

struct Editor : testsupport::ScriptedEditor
{
    DocumentRecovery &recovery() const { return window->recovery(); }
    QString notice() const
    {
        const editor::NoticeLine *line = window->noticeLine();
        // A hidden line counts as no notice, whatever text it still holds. A test can thus hide a
        // notice and see whether it is shown again.
        return line->isHidden() ? QString() : line->text();
    }
};

// Types at the end of text1 as a user would, and waits until the copy that the typing leads to
// has been written, or has failed to be.
void typeAndWaitForTheCopy(Editor &editor, const QString &text)
{
    QSignalSpy ended(&editor.recovery(), &DocumentRecovery::writeEnded);
    // Each text goes after what is already there, wherever the cursor was: "first", " second" and
    // " third" make "first second third".
    editor.text1().moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor.text1(), text);
    // The signal also comes when a write fails, so getting past this line does not mean that a
    // copy exists; the callers check the file or the notice. If the wait fails, only this helper
    // returns early, and the calling test goes on.
    QVERIFY(ended.wait(10000));
}

// Lists names that end in ".recovery", so lock files and copies set aside as
// ".recovery.unreadable" do not appear. A folder that does not exist gives an empty list.
QStringList copiesIn(const QString &folder)
{
    return QDir(folder).entryList({"*.recovery"}, QDir::Files);
}

// Puts a copy in place as an editor that has ended would leave it: the file with its time, and no
// lock beside it.
void writeCopy(const QString &path, const QString &rtf, const QDateTime &time)
{
    QVERIFY(rtf::writeRecoveryFile(path, {rtf::RecoveryState{}, rtf.toUtf8()}));
    QFile file(path);
    // Opened for reading as well because opening for writing alone would empty the file just
    // written. The time can be set only on an open file.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Paragraphs of runs in two formats, far more than one slice of the snapshot reads.
void fillWithFormattedParagraphs(QTextDocument &document)
{
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // One edit block around all 8000 × 20 = 160,000 insertions, so the document reports a single
    // change at the end instead of one for each.
    cursor.beginEditBlock();
    for (int paragraph = 0; paragraph < 8000; ++paragraph) {
        // A new document already has one empty paragraph, which takes the first runs; a block
        // inserted here too would make 8001.
        if (paragraph > 0)
            cursor.insertBlock();
        // Odd runs are bold and even ones plain. Neighbours with the same format would join into
        // one run.
        for (int run = 0; run < 20; ++run)
            cursor.insertText(QString("paragraph %1 run %2 ").arg(paragraph).arg(run),
                              run % 2 ? bold : QTextCharFormat());
    }
    cursor.endEditBlock();
}

} // namespace

class DocumentRecoveryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void init()
    {
        // A fault left by the row before may be a file or a pipe.
        QFile::remove(DocumentRecovery::folder());
        // Also succeeds when the folder is not there, as before the first test, so every row
        // begins without copies.
        QVERIFY(QDir(DocumentRecovery::folder()).removeRecursively());
    }

    void theUnsavedDocumentComesBackAsItWas()
    {
        testsupport::TemporaryWorkingDirectory folder;
        const QString letter = folder.filePath("letter.txt");
        QFile file(letter);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("Dear reader,") > 0);
        file.close();
        QString copy;
        {
            // The first editor lives in this block only, so it has ended by the time the second
            // one looks for copies.
            Editor before;
            before.window->openFiles({letter});
            typeAndWaitForTheCopy(before, " unsaved words");
            copy = before.recovery().copyPath();
            QCOMPARE(copiesIn(DocumentRecovery::folder()), {QFileInfo(copy).fileName()});
            // Only the user may read or write the copy. Qt reports the rights of the file's owner
            // a second time as those of the current user, hence four flags for two rights.
            QCOMPARE(QFile::permissions(copy),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                         | QFileDevice::WriteUser);
            // "Dear reader," has 12 characters and the space after it is at position 12, so 13 and
            // a length of 7 select "unsaved". The bold is applied without waiting for a copy, so
            // it can come back only through the write at closing.
            before.text1().setSelStart(13);
            before.text1().setSelLength(7);
            before.text1().setSelBold(true);
            // Closing writes the last change at once.
            before.window->close();
        }

        Editor after;
        after.window->restoreUnsavedDocument();
        QCOMPARE(after.text1().Text(), QString("Dear reader, unsaved words"));
        QCOMPARE(after.text1().SelBold(), std::optional<bool>(true));
        QCOMPARE(after.text1().SelStart(), 13);
        QCOMPARE(after.text1().SelLength(), 7);
        // The text is still unsaved, so the document has to count as modified, but undo must not
        // be able to take the restoring back and leave an empty document.
        QVERIFY(after.text1().document()->isModified());
        QVERIFY(!after.text1().document()->isUndoAvailable());
        // The file name and the filter return with the text, although this editor never opened the
        // file itself.
        QCOMPARE(after.dialog->FileName(), letter);
        QCOMPARE(after.dialog->FilterIndex(), 2);
        QVERIFY2(after.notice().contains("\"" + letter + "\""), qPrintable(after.notice()));
        // Now this editor's own, and the first one's is gone.
        QVERIFY(!QFile::exists(copy));
        QCOMPARE(copiesIn(DocumentRecovery::folder()),
                 {QFileInfo(after.recovery().copyPath()).fileName()});
    }

    void theCopyGoesOnceNothingIsLeftToLose_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("saved") << "save";
        QTest::newRow("undone back to what was saved") << "undo";
        QTest::newRow("closed after the save") << "save and close";
    }

    void theCopyGoesOnceNothingIsLeftToLose()
    {
        QFETCH(QString, how);
        testsupport::TemporaryWorkingDirectory folder;
        Editor editor;
        typeAndWaitForTheCopy(editor, "draft");
        QVERIFY(QFile::exists(editor.recovery().copyPath()));

        // Typing may be split into several undo steps, so undo is repeated until the document says
        // that it is as it was at the start.
        if (how == "undo") {
            while (editor.text1().document()->isModified())
                editor.text1().undo();
        } else {
            // The answer to the file dialog is laid ready before the command that asks for it.
            editor.dialog->confirmFile(folder.filePath("draft.rtf"), 1);
            editor.choose("mnusave");
        }
        // True for "save and close" alone; the other two rows leave the window open and expect the
        // copy to go all the same.
        if (how.endsWith("close"))
            editor.window->close();
        // Waits, since the copy need not be gone by the time the command returns.
        QTRY_COMPARE(copiesIn(DocumentRecovery::folder()), QStringList());
        // The lock has the copy's name with another ending and has to go as well, or the folder
        // would keep a file for an editor with nothing to lose.
        QVERIFY(!QFile::exists(editor.recovery().copyPath().replace(".recovery", ".lock")));
    }

    void aStartTakesUpTheNewestCopyOfAnEndedEditor_data()
    {
        QTest::addColumn<QString>("older");
        QTest::addColumn<QString>("newer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("notice");

        // Of two copies one is taken up, so the notice counts 2 - 1 = 1.
        const QString kept = "1 more unsaved documents are kept for the next starts";
        QTest::newRow("two copies: the newer taken, the older kept")
            << "{\\rtf1 older}"
            << "{\\rtf1 newer}"
            << "newer" << QStringList{"older.recovery"} << kept;
        QTest::newRow("the newer cannot be read: kept aside, the older taken")
            << "{\\rtf1 older}"
            << ""
            << "older" << QStringList{"newer.recovery.unreadable"}
            << "A recovery copy could not be read and is kept as";
    }

    void aStartTakesUpTheNewestCopyOfAnEndedEditor()
    {
        QFETCH(QString, older);
        QFETCH(QString, newer);
        QFETCH(QString, text);
        QFETCH(QStringList, left);
        QFETCH(QString, notice);
        const QString folder = DocumentRecovery::folder();
        QVERIFY(QDir().mkpath(folder));
        const QDateTime now = QDateTime::currentDateTime();
        // The times are set a minute apart by hand, so which copy is newer does not depend on how
        // quickly the two files are written.
        writeCopy(folder + "/older.recovery", older, now.addSecs(-60));
        // An empty text in the row asks for a copy that cannot be read: bare RTF written straight
        // to the file, not through writeRecoveryFile. It has the later time, so it comes before
        // the good copy in age.
        if (newer.isEmpty()) {
            QFile broken(folder + "/newer.recovery");
            QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("{\\rtf1 no header}") > 0);
            QVERIFY(broken.setFileTime(now, QFileDevice::FileModificationTime));
        } else {
            writeCopy(folder + "/newer.recovery", newer, now);
        }

        Editor editor;
        editor.window->restoreUnsavedDocument();

        QCOMPARE(editor.text1().Text(), text);
        QVERIFY2(editor.notice().contains(notice), qPrintable(editor.notice()));
        QStringList expected = left;
        // The document taken up is now kept under this editor's own name, which is known only at
        // run time, so it is added to what the row expects to be left.
        expected << QFileInfo(editor.recovery().copyPath()).fileName();
        // The star at the end also matches "newer.recovery.unreadable", which copiesIn would leave
        // out. Both lists are sorted because the new name may fall anywhere among the others.
        QStringList entries = QDir(folder).entryList({"*.recovery*"}, QDir::Files);
        expected.sort();
        entries.sort();
        QCOMPARE(entries, expected);
    }

    void theCopyOfARunningEditorStaysItsOwn()
    {
        // Stays alive to the end of the test, so its copy belongs to a running editor while the
        // second one starts.
        Editor running;
        typeAndWaitForTheCopy(running, "still being written");

        Editor started;
        started.window->restoreUnsavedDocument();

        QCOMPARE(started.text1().Text(), QString());
        QCOMPARE(started.notice(), QString());
        // One copy only: the running editor's is neither taken nor renamed, and the started
        // editor, with an empty document, has written none.
        QCOMPARE(copiesIn(DocumentRecovery::folder()),
                 {QFileInfo(running.recovery().copyPath()).fileName()});
    }

    void theSettingSwitchesCopiesOff()
    {
        const QString folder = DocumentRecovery::folder();
        QVERIFY(QDir().mkpath(folder));
        // Left by an ended editor, so it would be taken up if copies were switched on. With the
        // setting off it has to be neither restored nor removed.
        writeCopy(folder + "/ended.recovery", "{\\rtf1 kept}", QDateTime::currentDateTime());
        platform::openUserSettings()->setValue(editor::KeepUnsavedChangesKey, false);
        // Removes the setting even when a check returns early, as the tests that follow need
        // copies to be written.
        const auto switchOn = qScopeGuard(
            [] { platform::openUserSettings()->remove(editor::KeepUnsavedChangesKey); });
        {
            Editor editor;
            editor.window->restoreUnsavedDocument();
            QCOMPARE(editor.text1().Text(), QString());
            QTest::keyClicks(&editor.text1(), "not kept");
            // Closing would write a copy at once.
            editor.window->close();
        }
        // Only the earlier copy is there: neither the typing nor the closing has added one.
        QCOMPARE(copiesIn(folder), {"ended.recovery"});
    }

    void aChangeWhileTheSnapshotIsReadLeavesTheCopyAsTheDocumentIs_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a letter typed") << "type";
        QTest::newRow("a paragraph deleted") << "delete";
        QTest::newRow("a format applied") << "format";
    }

    void aChangeWhileTheSnapshotIsReadLeavesTheCopyAsTheDocumentIs()
    {
        QFETCH(QString, change);
        Editor editor;
        QTextDocument &document = *editor.text1().document();
        fillWithFormattedParagraphs(document);
        // The filling itself leaves unsaved changes, which is what brings about the first copy.
        QVERIFY(document.isModified());
        QSignalSpy ended(&editor.recovery(), &DocumentRecovery::writeEnded);

        // The first copy takes the lock file as its snapshot starts; a turn of the event loop at a
        // time, so that the change falls between two slices of it.
        const QString lock = editor.recovery().copyPath().replace(".recovery", ".lock");
        // Ends the loop after ten seconds if no lock ever appears; the check after it then fails
        // instead of the test hanging.
        const QDeadlineTimer deadline(10000);
        while (!QFile::exists(lock) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        QVERIFY(QFile::exists(lock));
        // The lock exists and no write has ended, so the snapshot has begun and the change below
        // comes before its copy is finished.
        QCOMPARE(ended.count(), 0);

        editor.text1().setSelStart(0);
        if (change == "type") {
            QTest::keyClick(&editor.text1(), Qt::Key_X);
        } else if (change == "delete") {
            // The length of a block includes its paragraph separator, so the whole first paragraph
            // goes and the second moves up into its place, shifting everything after it.
            editor.text1().setSelLength(document.firstBlock().length());
            QTest::keyClick(&editor.text1(), Qt::Key_Delete);
        } else {
            // Nine characters are the word "paragraph" at the start of the first run, which is
            // plain. Making them bold splits that run in two without changing the text.
            editor.text1().setSelLength(9);
            editor.text1().setSelBold(true);
        }
        // Still no file after the change, so the copy read below cannot be one finished before it.
        QVERIFY(!QFile::exists(editor.recovery().copyPath()));

        // The copy is compared with the document as it stands after the change. A snapshot that
        // joined slices from before and after it would differ.
        QVERIFY(ended.wait(20000));
        const base::Result<rtf::RecoveryCopy> written
            = rtf::readRecoveryFile(editor.recovery().copyPath());
        QVERIFY2(written, qPrintable(written.error()));
        // Whole documents compared: a failure would print megabytes of RTF.
        QVERIFY(written->rtf == rtf::writeRtf(rtf::richTextOf(document)));
    }

    void aCopyThatCannotBeWrittenIsSaidOnceAndTheEditorWorksOn_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("a file where the folder goes") << "file";
        QTest::newRow("a named pipe where the folder goes") << "pipe";
        QTest::newRow("a folder where the copy goes") << "folder";
        QTest::newRow("the disk full") << "full";
        // Root may write in any folder.
        if (::geteuid() != 0)
            QTest::newRow("a read-only folder") << "read-only";
    }

    void aCopyThatCannotBeWrittenIsSaidOnceAndTheEditorWorksOn()
    {
        QFETCH(QString, fault);
        const QString folder = DocumentRecovery::folder();
        Editor editor;
        // The path is known before anything has been written, so a fault can be placed exactly
        // there.
        const QString copy = editor.recovery().copyPath();
        // Makes the parent only. The folder itself has to be missing, so that the file or the pipe
        // can take its name.
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        // Optional so that the limit can be lifted halfway through the test; it also ends by
        // itself if a check returns early.
        std::optional<testsupport::FileSizeLimit> limit;
        if (fault == "file") {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (fault == "pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(folder).constData(), 0600), 0);
        } else if (fault == "folder") {
            // Makes a folder under the copy's own name, and the recovery folder above it on the
            // way.
            QVERIFY(QDir().mkpath(copy));
        } else if (fault == "full") {
            limit.emplace(16);
        } else {
            QVERIFY(QDir().mkpath(folder));
            // Without the write right the folder can still be listed and entered, but no file can
            // be created in it.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }

        typeAndWaitForTheCopy(editor, "first");
        QVERIFY2(editor.notice().startsWith("Unsaved changes cannot be kept for recovery in \""
                                            + folder + "\": "),
                 qPrintable(editor.notice()));
        // Hidden so that the next check sees only a notice shown anew. The second write meets the
        // same fault and has to stay silent about it.
        editor.window->noticeLine()->hide();
        typeAndWaitForTheCopy(editor, " second");
        QCOMPARE(editor.notice(), QString());

        // From here each fault is undone in its own way. Lifting the limit does nothing in the
        // other rows, and for the full disk it is all that is needed.
        limit.reset();
        if (fault == "folder")
            QVERIFY(QDir(copy).removeRecursively());
        else if (fault == "read-only")
            QVERIFY(QFile::setPermissions(
                folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        else if (fault != "full")
            QVERIFY(QFile::remove(folder));
        // The next change after the fault has gone has to write a copy without a restart, and that
        // copy holds the words typed during the fault too.
        typeAndWaitForTheCopy(editor, " third");
        QCOMPARE(editor.text1().Text(), QString("first second third"));
        const base::Result<rtf::RecoveryCopy> written = rtf::readRecoveryFile(copy);
        QVERIFY2(written, qPrintable(written.error()));
        QVERIFY(written->rtf.contains("first second third"));
    }
};

QTEST_MAIN(DocumentRecoveryTest)
#include "document_recovery_test.moc"
