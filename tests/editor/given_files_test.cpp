/*
 * Checks what happens when files reach the editor without its Open dialog: passed to openFiles, or
 * dropped on the text area as synthetic drag events. The tests write small files into a temporary
 * working directory, open them, and compare the text, the recorded message boxes and the path and
 * type the shared dialog proposes next. Further tests cover saving such a file again and undoing
 * an open that replaced unsaved text. The temporary folder is declared before the editor and so
 * outlives it.
 */
#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"
#include "rtf/file_name.h"
#include "support/raw_named_files.h"
#include "support/scripted_common_dialog.h"
#include "support/scripted_editor.h"
#include "support/test_support.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTextDocument>
#include <QTest>
#include <QUrl>

using Editor = testsupport::ScriptedEditor;

namespace {

// The inner braces end \b after its word, so in "plain bold" just the characters 6 to 9 are bold.
constexpr char BoldRtf[] = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 plain {\b bold}\par})";

// QFile flushes and closes when it goes out of scope, so the bytes are on disk on return. QVERIFY
// and QCOMPARE mark the test as failed but leave only this function; the caller goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// bold.rtf holds "plain bold" with its second word bold; notes.txt is plain text that looks like
// markup.
void writeTheTwoFiles(const testsupport::TemporaryWorkingDirectory &folder)
{
    writeFile(folder.filePath("bold.rtf"), BoldRtf);
    writeFile(folder.filePath("notes.txt"), "{\\b not markup}");
}

// Drags data over text1 and drops it at the end of its first line, as a file manager or another
// program does.
void drop(platform::RichTextBox &text1, QMimeData *data)
{
    // A scroll area such as the text box receives its drag events on the viewport, and cursorRect
    // is in the viewport's coordinates too. The drop point is wherever the caret stands, so a
    // caller places the caret first.
    QWidget *viewport = text1.viewport();
    const QPoint at = text1.cursorRect(text1.textCursor()).center();
    // Enter, move and drop follow each other as in a real drag, and each must be accepted for the
    // next to make sense. The events only borrow data, which stays the caller's to free.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QVERIFY(move.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &dropped);
    QVERIFY(dropped.isAccepted());
}

} // namespace

// Files given to the program on its command line or dropped on the text area open as Open opens
// them.
class GivenFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void theFirstFileOpensAsOpenWould_data()
    {
        // The names are relative to the working directory. In the messages, %1 stands for the
        // temporary folder, whose path is known only once the test runs.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("messages"); // icon / start of the text

        QTest::newRow("one RTF file") << QStringList{"bold.rtf"} << "plain bold" << QStringList{};
        QTest::newRow("a plain text file, shown as plain text")
            << QStringList{"notes.txt"} << "{\\b not markup}" << QStringList{};
        // The byte E9 on its own is not valid UTF-8; decodeFileName turns such raw bytes into a
        // QString that openFiles can take. The dot also ends the hex escape: a hex digit straight
        // after \xe9 would be read as part of it.
        QTest::newRow("a name that is no UTF-8, café.rtf in Latin-1")
            << QStringList{rtf::decodeFileName("caf\xe9.rtf")} << "plain bold" << QStringList{};
        QTest::newRow("a missing name that is no UTF-8, shown with U+FFFD")
            << QStringList{rtf::decodeFileName("missing\xe9.rtf")} << ""
            << QStringList{"Warning / Cannot open \"%1/missing\uFFFD.rtf\".\n\nNo such file"};
        QTest::newRow("a missing file: the reason, an empty document")
            << QStringList{"missing.rtf"} << ""
            << QStringList{"Warning / Cannot open \"%1/missing.rtf\".\n\nNo such file"};
        QTest::newRow("two files: the first, and one document at a time")
            << QStringList{"bold.rtf", "notes.txt"} << "plain bold"
            << QStringList{"Information / One document is opened at a time: of the 2 files, only "
                           "\"%1/bold.rtf\" is opened."};
    }

    void theFirstFileOpensAsOpenWould()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, text);
        QFETCH(QStringList, messages);
        testsupport::TemporaryWorkingDirectory folder;
        writeTheTwoFiles(folder);
        // bold.rtf's copy under a name that Qt can neither write nor list.
        testsupport::RawNamedFiles latinOne(folder.path());
        QVERIFY(latinOne.write("caf\xe9.rtf", BoldRtf));
        // Made before the files are opened, so that it catches the messages this brings up.
        testsupport::MessageBoxRecorder recorder;
        Editor editor;

        // Names as a shell passes them: relative to the working directory.
        editor.window->openFiles(names);

        QCOMPARE(editor.text1().Text(), text);
        // The text alone shows that the markup was read; the selection 6 to 9 shows that the bold
        // came with it.
        if (text == "plain bold") {
            editor.text1().setSelStart(6);
            editor.text1().setSelLength(4);
            QCOMPARE(editor.text1().SelBold(), std::optional<bool>(true));
        }
        // Compared first, because a mismatch ends the test here and the loop below can index the
        // calls without running past their end.
        QCOMPARE(recorder.calls().size(), size_t(messages.size()));
        for (qsizetype index = 0; index < messages.size(); ++index) {
            const platform::MessageBoxCall &call = recorder.calls()[size_t(index)];
            QCOMPARE(call.title, QString("Ostrel Edit"));
            const QString icon
                = call.icon == platform::MessageIcon::Warning ? "Warning" : "Information";
            const QString shown = icon + " / " + call.text;
            const QString expected = messages[index].arg(folder.path());
            // Only the start is compared, as the system's reason may go on after "No such file".
            // The expected path is absolute even though the name given was relative.
            QVERIFY2(shown.startsWith(expected), qPrintable(shown));
        }
        // The next file dialog proposes the file, as after a confirmed Open.
        QCOMPARE(editor.dialog->FileName(), folder.filePath(names.first()));
    }

    void aDroppedFileOpensAndDroppedTextInserts_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("droppedText");
        QTest::addColumn<QString>("text");

        QTest::newRow("a file from a file manager: opened in place of the document")
            << QList<QUrl>{QUrl::fromLocalFile("bold.rtf")} << ""
            << "plain bold";
        QTest::newRow("two files: the first opened")
            << QList<QUrl>{QUrl::fromLocalFile("bold.rtf"), QUrl::fromLocalFile("notes.txt")} << ""
            << "plain bold";
        QTest::newRow("a selection of text: inserted where it drops") << QList<QUrl>{} << " dropped"
                                                                      << "keep dropped";
        // This URL is no local file, so there is nothing to open, and its text goes in at the
        // caret after "keep".
        QTest::newRow("a web link: inserted as its text")
            << QList<QUrl>{QUrl("https://ostrel-edit.example/")} << "https://ostrel-edit.example/"
            << "keephttps://ostrel-edit.example/";
    }

    void aDroppedFileOpensAndDroppedTextInserts()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, droppedText);
        QFETCH(QString, text);
        testsupport::TemporaryWorkingDirectory folder;
        writeTheTwoFiles(folder);
        testsupport::MessageBoxRecorder recorder;
        Editor editor;
        editor.window->show();
        // The window has to be on screen, so that the text is laid out and the caret's rectangle
        // is a real place to drop on.
        QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
        editor.text1().setText("keep");
        editor.text1().setSelStart(4);

        auto *data = new QMimeData;
        QList<QUrl> absolute;
        // The rows hold bare file names; here they become full paths in the temporary folder,
        // while a web address passes through unchanged.
        for (const QUrl &url : urls)
            absolute.append(
                url.isLocalFile() ? QUrl::fromLocalFile(folder.filePath(url.toLocalFile())) : url);
        // Each kind of data is set only when the row has it, so a text row carries no URLs and a
        // file row no text.
        if (!absolute.isEmpty())
            data->setUrls(absolute);
        if (!droppedText.isEmpty())
            data->setText(droppedText);
        drop(editor.text1(), data);
        delete data;

        // Retries while events are processed, so the file may also be opened after the drop event
        // has returned.
        QTRY_COMPARE(editor.text1().Text(), text);
        QCOMPARE(recorder.calls().size(), size_t(urls.size() > 1 ? 1 : 0));
    }

    void theSaveTypeFollowsTheKindOfTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fileType");
        QTest::addColumn<QByteArray>("saved");

        // By the row names, type 1 is RTF, 2 is TXT and 10 is All files. The last row shows that
        // content outranks the extension: RTF inside a.txt gives type 1.
        QTest::newRow("a.txt: TXT, saved as text")
            << "a.txt" << QByteArray("plain words") << 2 << QByteArray("plain words");
        QTest::newRow("a.rtf: RTF, saved as RTF")
            << "a.rtf" << QByteArray(BoldRtf) << 1 << QByteArray("{\\rtf1");
        QTest::newRow("a.md: All files, saved as text")
            << "a.md" << QByteArray("# Title") << 10 << QByteArray("# Title");
        QTest::newRow("RTF content in a.txt: RTF, saved as RTF")
            << "a.txt" << QByteArray(BoldRtf) << 1 << QByteArray("{\\rtf1");
    }

    void theSaveTypeFollowsTheKindOfTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, fileType);
        QFETCH(QByteArray, saved);
        testsupport::TemporaryWorkingDirectory folder;
        const QString path = folder.filePath(name);
        writeFile(path, bytes);
        Editor editor;
        // A type left from an earlier dialog does not count for a file opened without one.
        editor.dialog->setFilterIndex(fileType == 1 ? 2 : 1);

        editor.window->openFiles({path});
        // Typing at the end leaves the start of the text as it was, so the saved file can still be
        // compared by its first bytes.
        editor.text1().moveCursor(QTextCursor::End);
        QTest::keyClicks(&editor.text1(), " more");
        // Save As, and Enter on what the dialog proposes.
        editor.dialog->confirmFile(path, fileType);
        editor.window->mnusave();

        // shown() records what the dialog opened with, so these two lines check the proposal and
        // not the answer queued above.
        QCOMPARE(editor.dialog->shown().back().fileName, path);
        QCOMPARE(editor.dialog->shown().back().filterIndex, fileType);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll().startsWith(saved), qPrintable(path));
    }

    void openingOverUnsavedChangesIsOneUndoStep_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("unsaved changes: Undo brings them back") << false;
        QTest::newRow("all saved: a fresh history") << true;
    }

    void openingOverUnsavedChangesIsOneUndoStep()
    {
        QFETCH(bool, saved);
        testsupport::TemporaryWorkingDirectory folder;
        writeTheTwoFiles(folder);
        Editor editor;
        editor.window->openFiles({folder.filePath("notes.txt")});
        // The caret stands at the start after opening, so the text becomes "draft {\b not
        // markup}", as the undo check below expects.
        QTest::keyClicks(&editor.text1(), "draft ");
        if (saved) {
            editor.dialog->confirmFile(folder.filePath("draft.txt"), 2);
            editor.window->mnusave();
        }

        editor.window->openFiles({folder.filePath("bold.rtf")});
        QCOMPARE(editor.text1().Text(), QString("plain bold"));
        QVERIFY(!editor.text1().document()->isModified());
        // Undo is offered exactly when the replaced text had unsaved changes; after a save the
        // history starts afresh and the test ends here.
        QCOMPARE(editor.text1().document()->isUndoAvailable(), !saved);
        if (saved)
            return;
        // One undo restores the whole former text, the typed "draft " included. The document
        // counts as modified again, since that text is in no file.
        editor.text1().undo();
        QCOMPARE(editor.text1().Text(), QString("draft {\\b not markup}"));
        QVERIFY(editor.text1().document()->isModified());
        editor.text1().redo();
        QCOMPARE(editor.text1().Text(), QString("plain bold"));
    }

    void aDroppedFileWhoseNameIsNoUtf8Opens()
    {
        testsupport::TemporaryWorkingDirectory folder;
        testsupport::RawNamedFiles files(folder.path());
        QVERIFY(files.write("caf\xe9.rtf", BoldRtf));
        testsupport::MessageBoxRecorder recorder;
        Editor editor;
        editor.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));

        // As a file manager puts it: each byte of the path, percent-encoded.
        QMimeData data;
        // Written as raw bytes, because setUrls would take a QString and encode it as UTF-8. Here
        // E9 becomes %E9, the slashes are kept so that the path stays a path, and \r\n ends the
        // line as the uri-list format asks.
        data.setData("text/uri-list",
                     "file://" + files.systemPath("caf\xe9.rtf").toPercentEncoding("/") + "\r\n");
        drop(editor.text1(), &data);

        QTRY_COMPARE(editor.text1().Text(), QString("plain bold"));
        QCOMPARE(recorder.calls().size(), size_t(0));
        // Encoding the dialog's name must give back the exact bytes on disk, so the odd byte
        // survives the way through QString.
        QCOMPARE(rtf::encodeFileName(editor.dialog->FileName()), files.systemPath("caf\xe9.rtf"));
    }
};

QTEST_MAIN(GivenFilesTest)
#include "given_files_test.moc"
