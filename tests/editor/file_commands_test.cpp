/*
 * Runs the editor's file and print commands by triggering menu actions, with scripted answers in
 * place of the common dialogs, then checks the document, the disk and the messages shown. An
 * answer has to be queued with a confirm call or cancelNext() before choose() runs the command
 * that uses it. The script also records what each dialog was shown with, which is how remembered
 * paths and types are checked. Tests that touch the disk work in a temporary directory of their
 * own. The last test drives the real file dialog instead, typing into its name field.
 */
#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"
#include "support/dialog_driver.h"
#include "support/file_size_limit.h"
#include "support/fake_printer_system.h"
#include "support/scripted_common_dialog.h"
#include "support/scripted_editor.h"
#include "support/test_support.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>

using editor::EditorWindow;
using platform::PrintSetup;
using testsupport::FakePrinterSystem;
using testsupport::ScriptedCommonDialog;
using testsupport::ScriptedEditor;
using Kind = ScriptedCommonDialog::Kind;

namespace {

// Caption and pattern pairs in the order of the 1-based filter index used throughout: 1 is RTF, 2
// is TXT, 3 is HTML, 9 is JS and 10 is All files.
const QString TenFileTypes
    = "RTF file (*.RTF)|*.rtf|TXT file (*.TXT)|*.txt|HTML file (*.HTML)|*.html|"
      "JAVA file (*.JAVA)|*.java|ASP file (*.ASP)|*.asp|CPP file (*.CPP)|*.cpp|"
      "C file (*.C)|*.c|BAT file (*.BAT)|*.bat|JS file (*.JS)|*.js|"
      "All files (*.*)|*.*";

// "Keep [this] safe": the document every failure test starts from, its middle word bold.
void fillWithBoldWord(platform::RichTextBox &text1)
{
    // "Keep " takes positions 0 to 4, so start 5 and length 4 cover "this". Setting the length
    // back to 0 leaves no selection for a later command to act on.
    text1.setText("Keep this safe");
    text1.setSelStart(5);
    text1.setSelLength(4);
    text1.setSelBold(true);
    text1.setSelLength(0);
}

// Checks the text and also that bold covers "this" but not "Keep", so formatting that was lost or
// spread fails too. It moves the selection, leaving "Keep" selected.
void verifyBoldWordIntact(platform::RichTextBox &text1)
{
    QCOMPARE(text1.Text(), QString("Keep this safe"));
    text1.setSelStart(5);
    text1.setSelLength(4);
    QCOMPARE(text1.SelBold(), std::optional<bool>(true));
    text1.setSelStart(0);
    text1.setSelLength(4);
    QCOMPARE(text1.SelBold(), std::optional<bool>(false));
}

// Gives an empty array both for an empty file and for one that cannot be opened, such as a deleted
// one.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly empties an existing file first, so the bytes replace the old contents in
// place. A failed check here marks the test as failed but returns only from this helper.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden entries are included so that a temporary file left behind by a save would show up in the
// comparison, whatever its name.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class FileCommandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    // Building the editor sets the filter, the default extension and the first type, but must not
    // open a dialog or propose a file name.
    void loadSetsUpTheFileDialogsOnly()
    {
        ScriptedEditor editor;
        QCOMPARE(editor.dialog->Filter(), TenFileTypes);
        QCOMPARE(editor.dialog->DefaultExt(), QString(".rtf"));
        QCOMPARE(editor.dialog->FileName(), QString());
        QCOMPARE(editor.dialog->FilterIndex(), 1);
        QVERIFY(editor.dialog->shown().empty());
    }

    void newDocumentClearsInOneUndoStepAndKeepsTheLastPath()
    {
        testsupport::TemporaryWorkingDirectory folder;
        const QString path = folder.filePath("kept.txt");
        ScriptedEditor editor;
        fillWithBoldWord(editor.text1());
        // The confirmed save gives the dialog a path and type 2 to remember, which mnuNew must not
        // reset.
        editor.dialog->confirmFile(path, 2);
        editor.choose("mnusave");

        editor.choose("mnuNew");
        QCOMPARE(editor.text1().Text(), QString());
        // A single undo has to restore the text and its bold word together, so clearing the
        // document may not be split into several undo steps.
        QTest::keyClick(&editor.text1(), Qt::Key_Z, Qt::ControlModifier);
        verifyBoldWordIntact(editor.text1());

        // Cancelling is enough here: the script still records the name and type that the dialog
        // proposed.
        editor.dialog->cancelNext();
        editor.choose("mnusave");
        QCOMPARE(editor.dialog->shown().back().kind, Kind::Save);
        QCOMPARE(editor.dialog->shown().back().fileName, path);
        QCOMPARE(editor.dialog->shown().back().filterIndex, 2);
    }

    // The expected text and the number of bold characters at its start depend on the bytes alone;
    // the file type varies between rows to show that it has no say in how a file is read.
    void openReadsAsRichTextWhateverTheType_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("boldPrefix");

        const QString braces = "Dear reader,\n{\\b not markup}\n";
        QTest::newRow("plain text with braces, RTF type: shown as it is")
            << braces.toUtf8() << 1 << braces << 0;
        QTest::newRow("plain text, All files type") << braces.toUtf8() << 10 << braces << 0;
        // Four bold characters are expected, the length of "Bold", although type 2 is the
        // plain-text one.
        QTest::newRow("RTF through the TXT type: still read as rich text")
            << QByteArray("{\\rtf1\\ansi {\\b Bold} plain}") << 2 << "Bold plain" << 4;
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80") << 2
                               << QString::fromUcs4(U"café € \U0001F600") << 0;
        // The length of 14 is given because the literal holds zero bytes, at which QByteArray
        // would otherwise stop: 2 bytes of BOM and 6 characters of 2 bytes each. The literal is
        // split after the BOM because a following "c" would be read as another digit of the hex
        // escape.
        QTest::newRow("UTF-16 LE with a BOM") << QByteArray("\xff\xfe"
                                                            "c\0a\0f\0\xe9\0 \0\xac\x20",
                                                            14)
                                              << 2 << "café €" << 0;
        QTest::newRow("UTF-16 BE with a BOM") << QByteArray("\xfe\xff"
                                                            "\0c\0a\0f\0\xe9\0 \x20\xac",
                                                            14)
                                              << 2 << "café €" << 0;
        // A lone 0xe9 followed by a space is not valid UTF-8, so these bytes can only be read by
        // falling back to the single-byte encoding, where 0x80 is the euro sign and 0x93 and 0x94
        // are curly quotes.
        QTest::newRow("Windows-1252")
            << QByteArray("caf\xe9 \x80 \x93quoted\x94") << 2 << "café € \u201cquoted\u201d" << 0;
    }

    void openReadsAsRichTextWhateverTheType()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, filterIndex);
        QFETCH(QString, text);
        QFETCH(int, boldPrefix);
        testsupport::TemporaryWorkingDirectory folder;
        // Each row uses the same .rtf name, so a difference in the result cannot come from the
        // extension.
        const QString path = folder.filePath("letter.rtf");
        writeFile(path, bytes);
        ScriptedEditor editor;
        editor.text1().setText("replaced");
        editor.dialog->confirmFile(path, filterIndex);

        editor.choose("mnuopen");
        platform::RichTextBox &text1 = editor.text1();
        QCOMPARE(text1.Text(), text);
        // Selecting one character at a time pins the exact end of the bold run: with a prefix of
        // 4, positions 0 to 3 are bold and the rest are not.
        for (int position = 0; position < text.size(); ++position) {
            text1.setSelStart(position);
            text1.setSelLength(1);
            QCOMPARE(text1.SelBold(), std::optional<bool>(position < boldPrefix));
        }
        QCOMPARE(editor.dialog->FileName(), path);
        QCOMPARE(editor.dialog->FilterIndex(), filterIndex);
    }

    // Names and types disagree in the first two rows and the last, so a save that went by the
    // extension would write the wrong format there.
    void saveAsWritesByTheChosenTypeNotTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<bool>("richText");

        QTest::newRow("RTF type, a .txt name: rich text") << "letter.txt" << 1 << true;
        QTest::newRow("TXT type, a .rtf name: plain text") << "letter.rtf" << 2 << false;
        QTest::newRow("HTML type: plain text, no markup") << "page.html" << 3 << false;
        QTest::newRow("JS type: plain text") << "script.js" << 9 << false;
        QTest::newRow("All files type: plain text") << "anything.rtf" << 10 << false;
    }

    void saveAsWritesByTheChosenTypeNotTheName()
    {
        QFETCH(QString, name);
        QFETCH(int, filterIndex);
        QFETCH(bool, richText);
        testsupport::TemporaryWorkingDirectory folder;
        const QString path = folder.filePath(name);
        ScriptedEditor editor;
        platform::RichTextBox &text1 = editor.text1();
        // The text mixes an accented letter, a character outside the 16-bit range and something
        // that looks like HTML, so a lossy encoding or an escaped tag would change the expected
        // bytes.
        text1.setText(QString::fromUcs4(U"Bold café \U0001F600\nsecond <b>line</b>"));
        text1.setSelStart(0);
        text1.setSelLength(4);
        text1.setSelBold(true);
        editor.dialog->confirmFile(path, filterIndex);

        editor.choose("mnusave");
        const QByteArray bytes = contentsOf(path);
        if (!richText) {
            // Every character, as UTF-8.
            QCOMPARE(bytes, QByteArray("Bold caf\xc3\xa9 \xf0\x9f\x98\x80\nsecond <b>line</b>"));
            return;
        }
        QVERIFY2(bytes.startsWith("{\\rtf"), bytes.left(40).constData());
        // A second control reads the file back, so the check rests on what was written and not on
        // the state of the first one.
        platform::RichTextBox reread;
        QVERIFY(reread.LoadFile(path, platform::FileFormat::RichText));
        QCOMPARE(reread.Text(), text1.Text());
        reread.setSelStart(0);
        reread.setSelLength(4);
        QCOMPARE(reread.SelBold(), std::optional<bool>(true));
        // Positions 4 to 9 are the space after "Bold", "café" and the next space, which shows that
        // bold ends where it should.
        reread.setSelStart(4);
        reread.setSelLength(6);
        QCOMPARE(reread.SelBold(), std::optional<bool>(false));
    }

    void typeChosenAtOpenCarriesOverToSaveAs()
    {
        testsupport::TemporaryWorkingDirectory folder;
        const QString path = folder.filePath("notes.txt");
        writeFile(path, "notes");
        ScriptedEditor editor;
        editor.dialog->confirmFile(path, 2);
        editor.choose("mnuopen");
        // Position 5 is the end of "notes", so the insertion makes "notes and more". Bold is then
        // set on the first word to show that type 2 drops formatting instead of turning the file
        // into rich text.
        editor.text1().setSelStart(5);
        editor.text1().setSelText(" and more");
        editor.text1().setSelStart(0);
        editor.text1().setSelLength(5);
        editor.text1().setSelBold(true);

        // The user leaves the proposed name and type alone.
        editor.dialog->confirmFile(path, 2);
        editor.choose("mnusave");
        QCOMPARE(editor.dialog->shown().back().fileName, path);
        QCOMPARE(editor.dialog->shown().back().filterIndex, 2);
        QCOMPARE(contentsOf(path), QByteArray("notes and more"));
    }

    void formattingSurvivesSaveAsRtfNewAndOpen()
    {
        testsupport::TemporaryWorkingDirectory folder;
        const QString path = folder.filePath("formatted.rtf");
        ScriptedEditor editor;
        platform::RichTextBox &text1 = editor.text1();
        text1.setText("bold italic under colour font\ncentred\nright");
        // The offsets below count from the start of the whole text, line breaks included: "bold"
        // is 0 to 3, "italic" starts at 5, "under" at 12, "colour" at 18 and "font" at 25.
        const auto select = [&text1](int start, int length) {
            text1.setSelStart(start);
            text1.setSelLength(length);
        };
        select(0, 4);
        editor.choose("mnubold");
        select(5, 6);
        editor.choose("mnuItalic");
        select(12, 5);
        editor.choose("mnuUnderline");
        select(18, 6);
        editor.dialog->confirmColor(0x0000ff);
        editor.choose("mnutc");
        select(25, 4);
        editor.dialog->confirmFont("Liberation Serif", 18);
        editor.choose("mnustyle");
        // Alignment belongs to the paragraph, so a caret inside it is enough. "centred" starts at
        // 30 and "right" at 38, which puts 31 and 39 one character into each line.
        select(31, 0);
        editor.choose("mnuCenter");
        select(39, 0);
        editor.choose("mnuRight");
        // Taken before saving and compared as a whole after reopening, so character formats and
        // alignment all have to come through the file unchanged.
        const QString html = text1.document()->toHtml();

        editor.dialog->confirmFile(path, 1);
        editor.choose("mnusave");
        editor.choose("mnuNew");
        QCOMPARE(text1.Text(), QString());
        editor.dialog->confirmFile(path, 1);
        editor.choose("mnuopen");

        QCOMPARE(text1.Text(), QString("bold italic under colour font\ncentred\nright"));
        QCOMPARE(text1.document()->toHtml(), html);
    }

    // Each row says what happens to a Print before the cancelled dialogs: nothing, a confirmed
    // set-up or a cancel. Print uses the same dialog object, so it must not disturb the file name
    // and type or the way Cancel is handled.
    void cancelInOpenOrSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("before any Print") << "";
        QTest::newRow("after a confirmed Print") << "confirm";
        QTest::newRow("after a cancelled Print") << "cancel";
    }

    void cancelInOpenOrSaveChangesNothing()
    {
        QFETCH(QString, before);
        testsupport::TemporaryWorkingDirectory folder;
        const QString path = folder.filePath("earlier.txt");
        writeFile(path, "on disk");
        testsupport::MessageBoxRecorder messages;
        ScriptedEditor editor;
        // Opening a file first gives the dialog a name and a type other than the first, so the
        // later checks can tell values that were kept from mere defaults.
        editor.dialog->confirmFile(path, 2);
        editor.choose("mnuopen");
        fillWithBoldWord(editor.text1());
        if (before == "confirm")
            editor.dialog->confirmPrintSetup({"Office Laser", QPageSize(QPageSize::A4)});
        else if (before == "cancel")
            editor.dialog->cancelNext();
        if (!before.isEmpty())
            editor.choose("mnuprint");

        editor.dialog->cancelNext();
        editor.choose("mnuopen");
        editor.dialog->cancelNext();
        editor.choose("mnusave");

        verifyBoldWordIntact(editor.text1());
        QCOMPARE(contentsOf(path), QByteArray("on disk"));
        // A cancelled save must not leave a new file in the folder either.
        QCOMPARE(entriesOf(folder.path()), QStringList{"earlier.txt"});
        QCOMPARE(editor.dialog->FileName(), path);
        QCOMPARE(editor.dialog->FilterIndex(), 2);
        QVERIFY(messages.calls().empty());
        // An answer left over would mean that one of the commands never opened its dialog, and the
        // checks above would then pass for nothing.
        QVERIFY(editor.dialog->allAnswersUsed());
    }

    void printSetupBecomesTheDefaultPrinterOnlyTheFirstConfirmedTime_data()
    {
        // Each character one Print: c confirms the set-up, x cancels it.
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QStringList>("defaults");
        QTest::addColumn<bool>("optionAfter");

        // With "cc" the first confirmation makes "Office Laser" the default and turns the option
        // off, so the second changes no default. With "xc" the cancel leaves the option on, and
        // the confirmation that follows takes effect.
        QTest::newRow("confirm twice: only the first")
            << "cc" << QStringList{"Office Laser"} << false;
        QTest::newRow("cancel first: the option stays on for the next")
            << "xc" << QStringList{"Label Writer"} << false;
        QTest::newRow("cancel only") << "x" << QStringList{} << true;
    }

    void printSetupBecomesTheDefaultPrinterOnlyTheFirstConfirmedTime()
    {
        QFETCH(QString, answers);
        QFETCH(QStringList, defaults);
        QFETCH(bool, optionAfter);

        testsupport::MessageBoxRecorder messages;
        ScriptedEditor editor;
        editor.text1().setText("not printed");
        const QStringList printers = {"Office Laser", "Label Writer"};
        for (int i = 0; i < answers.size(); ++i) {
            if (answers[i] == u'c')
                editor.dialog->confirmPrintSetup({printers[i % 2], QPageSize(QPageSize::A4)});
            else
                editor.dialog->cancelNext();
            editor.choose("mnuprint");
        }

        QStringList madeDefault;
        for (const PrintSetup &setup : editor.printers->defaults())
            madeDefault << setup.printerName;
        QCOMPARE(madeDefault, defaults);
        QCOMPARE(editor.dialog->PrinterDefault(), optionAfter);
        // Each Print has to open the same kind of dialog with the same flags and with cancelError
        // on, including one that comes after the option was turned off.
        for (const ScriptedCommonDialog::Shown &shown : editor.dialog->shown()) {
            QCOMPARE(shown.kind, Kind::Printer);
            QCOMPARE(shown.flags, 64);
            QVERIFY(shown.cancelError);
        }
        // One dialog per answer: even once the default printer is set, Print still opens its
        // dialog.
        QCOMPARE(editor.dialog->shown().size(), size_t(answers.size()));
        QCOMPARE(editor.text1().Text(), QString("not printed"));
        QVERIFY(messages.calls().empty());
    }

    void printSetupThatCannotRunSaysSoAndChangesNothing()
    {
        testsupport::MessageBoxRecorder messages;
        // With an empty printer list the command has to stop before the dialog, so no answer is
        // queued and shown() stays empty.
        ScriptedEditor editor(std::vector<platform::PrinterDescription>{});
        fillWithBoldWord(editor.text1());
        editor.choose("mnuprint");

        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].title, QString("Ostrel Edit"));
        QCOMPARE(messages.calls()[0].text, QString("No printer is installed."));
        QVERIFY(editor.dialog->PrinterDefault());
        QVERIFY(editor.dialog->shown().empty());
        verifyBoldWordIntact(editor.text1());
    }

    void aFailedDefaultPrinterIsReportedAndTriedAgainNextTime()
    {
        testsupport::MessageBoxRecorder messages;
        ScriptedEditor editor;
        // Only the next attempt to set the default printer fails. The option has to stay on after
        // that, which lets the second Print try again.
        editor.printers->failNextWith("Unable to save the printer options.");
        editor.dialog->confirmPrintSetup({"Office Laser", QPageSize(QPageSize::A4)});
        editor.choose("mnuprint");

        QCOMPARE(messages.calls().size(), size_t(1));
        QCOMPARE(messages.calls()[0].title, QString("Ostrel Edit"));
        QVERIFY(messages.calls()[0].text.contains("Unable to save the printer options."));
        QVERIFY(editor.dialog->PrinterDefault());

        editor.dialog->confirmPrintSetup({"Office Laser", QPageSize(QPageSize::A4)});
        editor.choose("mnuprint");
        // Only the successful attempt is counted in defaults(), and it is what turns the option
        // off.
        QCOMPARE(editor.printers->defaults().size(), size_t(1));
        QVERIFY(!editor.dialog->PrinterDefault());
    }

    // Which files cannot be read, and why, is the control's to tell (rich_text_box_files_test):
    // here, that the command shows it and keeps the document.
    void openThatCannotReadKeepsTheDocument()
    {
        testsupport::TemporaryWorkingDirectory folder;
        // The file is never created, so reading it fails with the system's own "No such file or
        // directory", which the message has to pass on after a blank line.
        const QString path = folder.filePath("missing.rtf");
        testsupport::MessageBoxRecorder messages;
        ScriptedEditor editor;
        fillWithBoldWord(editor.text1());
        editor.dialog->confirmFile(path, 1);

        editor.choose("mnuopen");
        verifyBoldWordIntact(editor.text1());
        QCOMPARE(messages.calls().size(), size_t(1));
        const platform::MessageBoxCall &message = messages.calls()[0];
        QCOMPARE(message.title, QString("Ostrel Edit"));
        QCOMPARE(message.icon, platform::MessageIcon::Warning);
        QVERIFY2(message.text.startsWith(QString("Cannot open \"%1\".\n\n").arg(path)),
                 qPrintable(message.text));
        QVERIFY2(message.text.contains("No such file or directory"), qPrintable(message.text));
    }

    // Which files cannot be written, and why, is the control's to tell (rich_text_box_files_test,
    // rich_text_box_file_faults_test): here, that the command shows it and keeps both sides, for
    // a write that fails part-way.
    void saveThatCannotWriteKeepsTheFileAndTheDocument()
    {
        testsupport::TemporaryWorkingDirectory folder;
        // The CR LF pair and the 0xff byte, which is not valid UTF-8, would not survive being read
        // and written back as text, so the comparison at the end really is byte for byte.
        const QByteArray old = "the old file, byte for byte\r\n\xff";
        writeFile(folder.filePath("old.txt"), old);
        const QStringList entriesBefore = entriesOf(folder.path());
        const QString path = folder.filePath("old.txt");
        testsupport::MessageBoxRecorder messages;
        ScriptedEditor editor;
        fillWithBoldWord(editor.text1());
        // Far longer than the file-size limit, so the write is cut off in the middle.
        editor.text1().setSelStart(editor.text1().Text().size());
        editor.text1().setSelText(QString(64 * 1024, u'x'));
        const QString document = editor.text1().Text();
        editor.dialog->confirmFile(path, 2);

        {
            // The document is 14 + 65536 = 65550 characters, far over 4096 bytes. The block keeps
            // the limit object alive for the save alone, so it is gone before the checks below.
            const testsupport::FileSizeLimit limit(4096);
            editor.choose("mnusave");
        }

        QCOMPARE(editor.text1().Text(), document);
        QCOMPARE(contentsOf(folder.filePath("old.txt")), old);
        // The same entries as before mean that the cut-off write left no partial file beside the
        // old one.
        QCOMPARE(entriesOf(folder.path()), entriesBefore);
        QCOMPARE(messages.calls().size(), size_t(1));
        const platform::MessageBoxCall &message = messages.calls()[0];
        QCOMPARE(message.title, QString("Ostrel Edit"));
        QVERIFY2(message.text.startsWith(QString("Cannot save \"%1\".\n\n").arg(path)),
                 qPrintable(message.text));
        // Takes everything after the first blank line, which is the reason given by the system,
        // without the sentence that names the file.
        const QString given = message.text.section("\n\n", 1);
        QVERIFY2(!given.trimmed().isEmpty(), "no reason given");
        QVERIFY2(given.contains("File too large"), qPrintable(given));
    }

    // "change" is what happens to the file on disk between opening and saving, "asked" whether a
    // question is expected, and "replaced" whether the editor's text ends up in the file.
    void saveAsOntoTheOpenedFileAsksWhenAnotherProgramChangedIt_data()
    {
        using platform::MessageAnswer;
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("savedBefore");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("replaced");

        QTest::newRow("unchanged: no question")
            << "none" << false << MessageAnswer::No << false << true;
        // What counts is the contents: a file rewritten with the same bytes is not treated as
        // changed, although it was written again.
        QTest::newRow("the same bytes written again: no question")
            << "same bytes" << false << MessageAnswer::No << false << true;
        QTest::newRow("deleted since: no question")
            << "deleted" << false << MessageAnswer::No << false << true;
        // "original" and "ORIGINAL" have the same length and are written right after each other,
        // so neither the size nor a coarse time stamp is enough to notice this change.
        QTest::newRow("changed at once, same size: No keeps the change")
            << "same size" << false << MessageAnswer::No << true << false;
        QTest::newRow("changed: Yes replaces it")
            << "changed" << false << MessageAnswer::Yes << true << true;
        QTest::newRow("replaced by rename: No keeps the other file")
            << "renamed over" << false << MessageAnswer::No << true << false;
        // After a save by the editor, the comparison has to be with what it wrote itself, not with
        // what it first opened; otherwise its own save would look like a change by someone else.
        QTest::newRow("saved by us, then changed: No keeps the change")
            << "changed" << true << MessageAnswer::No << true << false;
        QTest::newRow("saved by us, unchanged: no question")
            << "none" << true << MessageAnswer::No << false << true;
    }

    void saveAsOntoTheOpenedFileAsksWhenAnotherProgramChangedIt()
    {
        QFETCH(QString, change);
        QFETCH(bool, savedBefore);
        QFETCH(platform::MessageAnswer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, replaced);
        testsupport::TemporaryWorkingDirectory folder;
        const QString path = folder.filePath("a.rtf");
        writeFile(path, "{\\rtf1 original}");
        testsupport::MessageBoxRecorder messages;
        // Rows that expect no question answer No, so a question asked by mistake would also leave
        // the file unreplaced.
        messages.answerQuestions(answer);
        ScriptedEditor editor;
        editor.dialog->confirmFile(path, 1);
        editor.choose("mnuopen");
        QCOMPARE(editor.text1().Text(), QString("original"));
        if (savedBefore) {
            editor.dialog->confirmFile(path, 1);
            editor.choose("mnusave");
        }

        if (change == "same bytes") {
            writeFile(path, contentsOf(path));
        } else if (change == "same size") {
            writeFile(path, "{\\rtf1 ORIGINAL}");
        } else if (change == "changed") {
            writeFile(path, "{\\rtf1 changed by another program}");
        } else if (change == "renamed over") {
            writeFile(folder.filePath("other.rtf"), "{\\rtf1 another program's file}");
            // The C rename() replaces an existing target, which QFile::rename() refuses to do. The
            // path then leads to a different file, not to the old one with new contents.
            QCOMPARE(
                ::rename(QFile::encodeName(folder.filePath("other.rtf")), QFile::encodeName(path)),
                0);
        } else if (change == "deleted") {
            QVERIFY(QFile::remove(path));
        }
        // Records what the other program left, to compare with after a No. For a deleted file it
        // is empty and goes unused, since that row expects the save to write the file.
        const QByteArray outside = contentsOf(path);
        editor.text1().setText("edited");
        editor.dialog->confirmFile(path, 1);
        editor.choose("mnusave");

        // The document in the editor stays as edited whether the file was replaced or kept.
        QCOMPARE(editor.text1().Text(), QString("edited"));
        if (asked) {
            QCOMPARE(messages.calls().size(), size_t(1));
            const platform::MessageBoxCall &question = messages.calls()[0];
            QCOMPARE(question.text,
                     QString("\"a.rtf\" was changed by another program since it was opened; "
                             "replace it?"));
            QCOMPARE(question.title, QString("Ostrel Edit"));
            QCOMPARE(question.buttons, platform::MessageButtons::YesNo);
        } else {
            QCOMPARE(messages.calls().size(), size_t(0));
        }
        if (replaced)
            QVERIFY2(contentsOf(path).contains("edited"), contentsOf(path).constData());
        else
            QCOMPARE(contentsOf(path), outside);
    }

    void saveAndOpenThroughTheRealFileDialog()
    {
        testsupport::TemporaryWorkingDirectory folder;
        EditorWindow window;
        platform::RichTextBox *text1 = window.text1();
        text1->setText("Through the real dialog\nsecond line");
        text1->setSelStart(12);
        text1->setSelLength(4);
        text1->setSelBold(true);

        QStringList types;
        // The handler is set up before the command is triggered, because it has to act while the
        // dialog is open. It fills types by reference, and the command has finished with the
        // dialog by the time types is compared.
        testsupport::whenShown<QFileDialog>([&](QFileDialog &dialog) {
            const auto *combo = dialog.findChild<QComboBox *>("fileTypeCombo");
            for (int i = 0; i < combo->count(); ++i)
                types << combo->itemText(i);
            dialog.setDirectory(folder.path());
            auto *name = dialog.findChild<QLineEdit *>("fileNameEdit");
            // The name is typed without an extension; the file checked for below is "round
            // trip.rtf", so the save has to add the one for the RTF type.
            QTest::keyClicks(name, "round trip");
            QTest::keyClick(name, Qt::Key_Return);
        });
        window.findChild<QAction *>("mnusave")->trigger();
        QCOMPARE(types,
                 (QStringList{"RTF file (*.RTF)",
                              "TXT file (*.TXT)",
                              "HTML file (*.HTML)",
                              "JAVA file (*.JAVA)",
                              "ASP file (*.ASP)",
                              "CPP file (*.CPP)",
                              "C file (*.C)",
                              "BAT file (*.BAT)",
                              "JS file (*.JS)",
                              "All files (*.*)"}));
        const QString saved = folder.filePath("round trip.rtf");
        QVERIFY(QFile::exists(saved));

        // Clearing the document first means that the text found at the end can only have come from
        // the file.
        window.findChild<QAction *>("mnuNew")->trigger();
        QString proposed;
        testsupport::whenShown<QFileDialog>([&](QFileDialog &dialog) {
            // The proposed name is read before Return closes the dialog, and accepted untouched,
            // so the open works only if the last saved name was carried over in full.
            proposed = dialog.findChild<QLineEdit *>("fileNameEdit")->text();
            QTest::keyClick(dialog.findChild<QLineEdit *>("fileNameEdit"), Qt::Key_Return);
        });
        window.findChild<QAction *>("mnuopen")->trigger();
        QCOMPARE(proposed, QString("round trip.rtf"));
        QCOMPARE(text1->Text(), QString("Through the real dialog\nsecond line"));
        // "Through the " is 12 characters long, so positions 12 to 15 are "real", the word made
        // bold before the save.
        text1->setSelStart(12);
        text1->setSelLength(4);
        QCOMPARE(text1->SelText(), QString("real"));
        QCOMPARE(text1->SelBold(), std::optional<bool>(true));
    }
};

QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
