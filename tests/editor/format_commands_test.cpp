/*
 * Drives the editor's formatting commands and checks the character and paragraph formats they
 * leave in the text box. A test builds a fresh window, sets its text and selection, and queues the
 * answers a dialog will give before it triggers the command that asks for them. Commands are
 * triggered by name, by key press or, in one case, through the QAction with the real font dialog.
 * Results come from formatAt, which reads the document without moving the selection, or from the
 * Sel getters, which answer for the selection of the moment, so they are read before the next
 * select.
 */
#include "editor/editor_window.h"
#include "platform/dialogs/desktop_common_dialog.h"
#include "platform/control/rich_text_box.h"
#include "support/dialog_driver.h"
#include "support/fake_printer_system.h"
#include "support/scripted_common_dialog.h"
#include "support/scripted_editor.h"
#include "support/document_structure.h"
#include "support/rich_document.h"
#include "support/test_support.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using editor::EditorWindow;
using testsupport::ScriptedCommonDialog;
using Kind = ScriptedCommonDialog::Kind;

namespace {

using testsupport::ScriptedEditor;

// Offsets count characters from 0 over the whole text, line breaks included, so in "first\nsecond"
// the second paragraph starts at 6. A length of 0 leaves a bare caret.
void select(const ScriptedEditor &editor, int start, int length)
{
    editor.text1().setSelStart(start);
    editor.text1().setSelLength(length);
}

// The format of the character at position (0 = the first).
QTextCharFormat formatAt(const platform::RichTextBox &text1, int position)
{
    QTextCursor cursor(text1.document());
    // QTextCursor::charFormat describes the character before the cursor, hence the + 1: for
    // position 0 the cursor goes to 1 and reports the first character. The cursor is a separate
    // one, so the text box keeps its selection.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

bool isBold(const QTextCharFormat &format)
{
    // A threshold rather than equality with Bold: heavier weights count as bold too, while Normal
    // and Medium do not.
    return format.fontWeight() >= QFont::DemiBold;
}

// One sign per character: the attribute on (+) or off (-).
QString attributeMap(const platform::RichTextBox &text1, bool (*attribute)(const QTextCharFormat &))
{
    // Line breaks get a sign as well, so the map is as long as Text(). With "abcdef" and b to d
    // bold the result is "-+++--".
    QString map;
    for (int position = 0; position < text1.Text().size(); ++position)
        map += attribute(formatAt(text1, position)) ? u'+' : u'-';
    return map;
}

bool italicOf(const QTextCharFormat &format)
{
    return format.fontItalic();
}

bool underlineOf(const QTextCharFormat &format)
{
    return format.fontUnderline();
}

} // namespace

// Qt Test runs the private slots as tests, in order of declaration. A slot whose name ends in
// _data is no test itself: it supplies the rows for the slot of the same name, which runs once per
// row and reads the columns with QFETCH.
class FormatCommandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first test, so the environment is isolated before a
    // window exists.
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    // The rule behind the rows: the attribute goes off only when the whole selection has it, and
    // otherwise goes on for all of it.
    void boldAndItalicToggle_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("formattedStart");
        QTest::addColumn<int>("formattedLength");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("after");

        // "abcdef": the attribute is on over *...*, the selection is [...].
        for (const char *command : {"mnubold", "mnuItalic"}) {
            QTest::addRow("%s: a[*bcd*]ef, wholly on, goes off", command)
                << command << 1 << 3 << 1 << 3 << "------";
            // With a formatted length of 0 the setup formats no existing character, so the text
            // starts out plain.
            QTest::addRow("%s: a[bcd]ef, wholly off, goes on", command)
                << command << 0 << 0 << 1 << 3 << "-+++--";
            QTest::addRow("%s: a[*b*cd]ef, mixed, goes on for all", command)
                << command << 1 << 1 << 1 << 3 << "-+++--";
            // Formatted are b and c (1, 2), selected are c to e (2 to 4). The selection is mixed,
            // so c to e end up on, and b keeps what it had outside the selection: "-++++-".
            QTest::addRow("%s: a*b[c*de]f, mixed, goes on for all", command)
                << command << 1 << 2 << 2 << 3 << "-++++-";
        }
    }

    void boldAndItalicToggle()
    {
        QFETCH(QString, command);
        QFETCH(int, formattedStart);
        QFETCH(int, formattedLength);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, after);

        ScriptedEditor editor;
        platform::RichTextBox &text1 = editor.text1();
        text1.setText("abcdef");
        select(editor, formattedStart, formattedLength);
        // The starting format is set directly and not by the command, so the setup does not rest
        // on the toggle being tested.
        if (command == "mnubold")
            text1.setSelBold(true);
        else
            text1.setSelItalic(true);
        select(editor, start, length);

        editor.choose(command);
        QCOMPARE(attributeMap(text1, command == "mnubold" ? isBold : italicOf), after);
        // The selection has to survive the command, so that a further command acts on the same
        // text.
        QCOMPARE(text1.SelStart(), start);
        QCOMPARE(text1.SelLength(), length);
    }

    void underlineOnlyEverSetsUnderline()
    {
        ScriptedEditor editor;
        platform::RichTextBox &text1 = editor.text1();
        editor.window->makeVisible();
        // Key presses reach the commands as shortcuts, and Qt fires those only in an active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
        text1.setText("under line");
        select(editor, 0, 5);
        QTest::keyClick(&text1, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(attributeMap(text1, underlineOf), QString("+++++-----"));
        // Unlike bold and italic, a second press on wholly underlined text leaves the underline
        // on.
        QTest::keyClick(&text1, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(attributeMap(text1, underlineOf), QString("+++++-----"));
        // Characters 3 to 7 overlap the underlined 0 to 4. The result is the union, 0 to 7, so
        // eight signs are on.
        select(editor, 3, 5);
        QTest::keyClick(&text1, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(attributeMap(text1, underlineOf), QString("++++++++--"));
    }

    void alignmentCommandsSetTheirValue_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("alignment");

        // The numbers are cast to platform::Alignment, where right is 1 and centre is 2, so they
        // do not follow the order left, centre, right.
        QTest::newRow("Ctrl+L: left, 0") << int(Qt::Key_L) << 0;
        QTest::newRow("Ctrl+C: centre, 2") << int(Qt::Key_C) << 2;
        QTest::newRow("Ctrl+R: right, 1") << int(Qt::Key_R) << 1;
    }

    void alignmentCommandsSetTheirValue()
    {
        QFETCH(int, key);
        QFETCH(int, alignment);

        ScriptedEditor editor;
        platform::RichTextBox &text1 = editor.text1();
        editor.window->makeVisible();
        QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
        text1.setText("first\nsecond\nthird");
        const platform::Alignment target = platform::Alignment(alignment);
        // The starting alignment must differ from the target, or a command that did nothing would
        // pass: Right for the left and centre rows, Left for the right row.
        const platform::Alignment start = target == platform::Alignment::Right
                                              ? platform::Alignment::Left
                                              : platform::Alignment::Right;
        select(editor, 0, text1.Text().size());
        text1.setSelAlignment(start);
        // From the middle of the first paragraph into the second: both, not the third.
        select(editor, 2, 6);
        // Ctrl+C is normally Copy, and text is selected here. If the text box handled the key
        // itself, this marker would be replaced by the selected text.
        QGuiApplication::clipboard()->setText("clipboard before");

        QTest::keyClick(&text1, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(text1.SelAlignment(), std::optional(target));
        // "first\nsecond\n" takes 13 characters, so 14 lies inside "third", which must keep the
        // starting alignment.
        select(editor, 14, 0);
        QCOMPARE(text1.SelAlignment(), std::optional(start));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("clipboard before"));
        QCOMPARE(text1.Text(), QString("first\nsecond\nthird"));
    }

    // Bold, alignment and font reach text in a table's cell and in a list item as anywhere,
    // and leave the table, its cells and the lists as they were.
    void formattingCommandsWorkInTablesAndLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a table cell") << "north east";
        QTest::newRow("a bulleted list item") << "second bullet";
        QTest::newRow("a numbered list item") << "numbered";
    }

    void formattingCommandsWorkInTablesAndLists()
    {
        QFETCH(QString, text);
        ScriptedEditor editor;
        platform::RichTextBox &text1 = editor.text1();
        text1.setTextRTF(testsupport::richDocumentRtf());
        // Taken before the first command, to be compared once all of them have run.
        const QStringList structure = testsupport::documentStructure(*text1.document());
        const int start = int(text1.Text().indexOf(text));
        // indexOf returns -1 for text it does not find, and the checks on start - 2 below need
        // text ahead of the match.
        QVERIFY(start > 0);

        select(editor, start, int(text.size()));
        editor.choose("mnubold");
        editor.choose("mnuRight");
        // Only mnustyle asks for a font, so the answer queued here waits for it; it has to be
        // queued before that command runs.
        editor.dialog->confirmFont("Liberation Mono", 15);
        editor.choose("mnustyle");

        for (int position = start; position < start + text.size(); ++position) {
            const QTextCharFormat format = formatAt(text1, position);
            QVERIFY(isBold(format));
            QCOMPARE(format.fontFamilies().toStringList().value(0), QString("Liberation Mono"));
            QCOMPARE(format.fontPointSize(), 15.0);
        }
        // The character at start - 2 is in a neighbouring paragraph: below, its alignment is still
        // Left while the selection's has become Right.
        QVERIFY(!isBold(formatAt(text1, start - 2)));
        QCOMPARE(text1.SelAlignment(), std::optional(platform::Alignment::Right));
        select(editor, start - 2, 0);
        QCOMPARE(text1.SelAlignment(), std::optional(platform::Alignment::Left));
        QCOMPARE(testsupport::documentStructure(*text1.document()), structure);
    }

    void fontNameAndSizeReachExactlyTheSelection()
    {
        ScriptedEditor editor;
        platform::RichTextBox &text1 = editor.text1();
        text1.setText("plain Serif plain");
        // The font outside the selection is compared with what the text had before the command, so
        // the test does not depend on a particular default font.
        const QTextCharFormat outside = formatAt(text1, 0);
        select(editor, 6, 5);
        // 18.5 is exact in both float and double, so the size can be compared for equality after
        // the conversion.
        editor.dialog->confirmFont("Liberation Serif", 18.5f);

        editor.choose("mnustyle");
        for (int position = 0; position < text1.Text().size(); ++position) {
            const QTextCharFormat format = formatAt(text1, position);
            // "Serif" starts at 6 and is 5 long, so 6 to 10 are inside. Checking every position
            // catches a format that spills over by one character at either end.
            const bool inside = position >= 6 && position < 11;
            QCOMPARE(format.fontFamilies().toStringList().value(0),
                     inside ? QString("Liberation Serif")
                            : outside.fontFamilies().toStringList().value(0));
            QCOMPARE(format.fontPointSize(), inside ? 18.5 : outside.fontPointSize());
            QVERIFY(!isBold(format));
        }
        QCOMPARE(editor.dialog->shown().back().kind, Kind::Font);
        QCOMPARE(editor.dialog->shown().back().flags, 1);
    }

    void styleChosenInTheRealFontDialogIsIgnored()
    {
        auto real = std::make_unique<platform::DesktopCommonDialog>(
            nullptr, std::make_unique<testsupport::FakePrinterSystem>());
        EditorWindow window(std::move(real));
        platform::RichTextBox &text1 = *window.text1();
        text1.setText("styled");
        text1.setSelStart(0);
        text1.setSelLength(6);

        // The checks come straight after trigger(), so the dialog must be answered and closed
        // before that call returns. The handler therefore has to be registered first.
        testsupport::whenShown<QDialog>([](QDialog &dialog) {
            const auto select = [&dialog](const char *list, const QString &text) {
                auto *widget = dialog.findChild<QListWidget *>(list);
                widget->setCurrentItem(widget->findItems(text, Qt::MatchExactly).value(0));
            };
            select("fontFamilies", "Liberation Mono");
            select("fontStyles", "Bold Italic");
            auto *size = dialog.findChild<QLineEdit *>("fontSize");
            // Without selecting the old size, the typed digits would be added to it instead of
            // replacing it.
            size->selectAll();
            QTest::keyClicks(size, "20");
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        window.findChild<QAction *>("mnustyle")->trigger();

        // The dialog was confirmed with Bold Italic, yet only its family and size may reach the
        // text.
        QCOMPARE(text1.SelBold(), std::optional<bool>(false));
        QCOMPARE(text1.SelItalic(), std::optional<bool>(false));
        QCOMPARE(formatAt(text1, 0).fontFamilies().toStringList(), QStringList{"Liberation Mono"});
        QCOMPARE(formatAt(text1, 5).fontPointSize(), 20.0);
    }

    void colourReferenceHasRedInTheLowestByte_data()
    {
        QTest::addColumn<quint32>("colorReference");
        QTest::addColumn<QColor>("color");

        QTest::newRow("0x0000ff is red") << quint32(0x0000ff) << QColor(255, 0, 0);
        QTest::newRow("0x00ff00 is green") << quint32(0x00ff00) << QColor(0, 255, 0);
        QTest::newRow("0xff0000 is blue") << quint32(0xff0000) << QColor(0, 0, 255);
        // Three different bytes make any mix-up of channels visible; green alone would read the
        // same with red and blue swapped.
        QTest::newRow("0x336699: red 0x99, green 0x66, blue 0x33")
            << quint32(0x336699) << QColor(0x99, 0x66, 0x33);
    }

    void colourReferenceHasRedInTheLowestByte()
    {
        QFETCH(quint32, colorReference);
        QFETCH(QColor, color);

        ScriptedEditor editor;
        platform::RichTextBox &text1 = editor.text1();
        text1.setText("colour me");
        select(editor, 0, 6);
        editor.dialog->confirmColor(colorReference);

        editor.choose("mnutc");
        QCOMPARE(formatAt(text1, 0).foreground().color(), color);
        // 0 and 5 are the first and last letters of the selected "colour"; 7 is the "m" of "me",
        // outside it.
        QCOMPARE(formatAt(text1, 5).foreground().color(), color);
        QVERIFY(formatAt(text1, 7).foreground().color() != color);
        QCOMPARE(editor.dialog->shown().back().kind, Kind::Color);
        QCOMPARE(editor.dialog->shown().back().flags, 5);
    }

    void dialogsOpenOnTheDocumentFontAndBlackThenOnTheLastChoice()
    {
        ScriptedEditor editor;
        const QFont documentFont = editor.text1().document()->defaultFont();
        editor.text1().setText("text");
        select(editor, 0, 4);
        // Answers are used up in the order they are queued: two fonts, one colour, one cancel, for
        // the four commands below. What matters is the state in which each dialog opened, which
        // shown() records.
        editor.dialog->confirmFont("Liberation Mono", 14);
        editor.dialog->confirmFont("Liberation Sans", 8);
        editor.dialog->confirmColor(0x0000ff);
        editor.dialog->cancelNext();
        editor.choose("mnustyle");
        editor.choose("mnustyle");
        editor.choose("mnutc");
        editor.choose("mnutc");

        const std::vector<ScriptedCommonDialog::Shown> &shown = editor.dialog->shown();
        QCOMPARE(shown.size(), size_t(4));
        QCOMPARE(shown[0].fontName, documentFont.family());
        // The size the document asks for, not the one the screen's pixels round it to.
        QCOMPARE(shown[0].fontSize, float(documentFont.pointSizeF()));
        QCOMPARE(shown[0].fontSize, 11.0f);
        // The second font dialog opens on the first one's answer. In the same way shown[2] starts
        // at black (0), as no colour was chosen yet, and shown[3] at the red chosen just before.
        QCOMPARE(shown[1].fontName, QString("Liberation Mono"));
        QCOMPARE(shown[1].fontSize, 14.0f);
        QCOMPARE(shown[2].color, quint32(0));
        QCOMPARE(shown[3].color, quint32(0x0000ff));
    }

    void cancelledFontOrColourDialogChangesNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("afterPrint");
        QTest::newRow("font") << "mnustyle" << false;
        QTest::newRow("colour") << "mnutc" << false;
        QTest::newRow("font, after a Print switched CancelError on") << "mnustyle" << true;
        QTest::newRow("colour, after a Print switched CancelError on") << "mnutc" << true;
    }

    void cancelledFontOrColourDialogChangesNothing()
    {
        QFETCH(QString, command);
        QFETCH(bool, afterPrint);

        ScriptedEditor editor;
        platform::RichTextBox &text1 = editor.text1();
        text1.setText("mixed fonts here");
        // An earlier choice that a cancelled dialog would otherwise apply again.
        select(editor, 0, 5);
        editor.dialog->confirmFont("Liberation Mono", 20);
        editor.dialog->confirmColor(0x0000ff);
        editor.choose("mnustyle");
        editor.choose("mnutc");
        if (afterPrint) {
            // Print is cancelled too. The same dialog object then serves the font or colour
            // command, so settings left on it by Print carry over.
            editor.dialog->cancelNext();
            editor.choose("mnuprint");
        }
        // 6 to 15 is "fonts here", which the earlier font and colour did not touch, so applying
        // them again would alter the HTML.
        select(editor, 6, 10);
        const QString before = text1.document()->toHtml();
        // Counted as well as the HTML, because an undo step that changes nothing would not show in
        // the HTML.
        const int undoSteps = text1.document()->availableUndoSteps();

        editor.dialog->cancelNext();
        editor.choose(command);
        QCOMPARE(text1.document()->toHtml(), before);
        QCOMPARE(text1.document()->availableUndoSteps(), undoSteps);
        // Proves that the command did open its dialog; one that did nothing at all would pass the
        // two comparisons above.
        QVERIFY(editor.dialog->allAnswersUsed());
    }

    void eachCommandIsOneUndoStep_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *command : {"mnubold",
                                    "mnuItalic",
                                    "mnuUnderline",
                                    "mnuLeft",
                                    "mnuCenter",
                                    "mnuRight",
                                    "mnustyle",
                                    "mnutc"})
            QTest::newRow(command) << command;
    }

    void eachCommandIsOneUndoStep()
    {
        QFETCH(QString, command);
        ScriptedEditor editor;
        platform::RichTextBox &text1 = editor.text1();
        text1.setText("one two\nthree");
        // The setup leaves something to change for each command: "two" is bold, the first
        // paragraph is right-aligned, and the selection 2 to 9 covers "e two\nth". Bold is
        // therefore mixed, and the two paragraphs differ in alignment.
        select(editor, 4, 3);
        text1.setSelBold(true);
        select(editor, 0, 3);
        text1.setSelAlignment(platform::Alignment::Right);
        select(editor, 2, 8);
        const QString before = text1.document()->toHtml();
        if (command == "mnustyle")
            editor.dialog->confirmFont("Liberation Serif", 16);
        if (command == "mnutc")
            editor.dialog->confirmColor(0x00ff00);

        editor.choose(command);
        // Guards the undo check: had the command changed nothing, comparing with the old HTML
        // afterwards would prove nothing.
        QVERIFY(text1.document()->toHtml() != before);
        // A single Ctrl+Z must restore everything. If the command made one step per paragraph or
        // per run of equal format, part of the change would remain.
        QTest::keyClick(&text1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text1.document()->toHtml(), before);
        QCOMPARE(text1.Text(), QString("one two\nthree"));
    }

    void onAnEmptySelectionTheFormatIsForWhatIsTypedNext()
    {
        ScriptedEditor editor;
        platform::RichTextBox &text1 = editor.text1();
        editor.window->makeVisible();
        QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
        text1.setText("word");
        select(editor, 2, 0);
        // With only a caret there is no character to change, so both formats have to wait, and add
        // up, until the X is typed.
        QTest::keyClick(&text1, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(&text1, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClicks(&text1, "X");

        QCOMPARE(text1.Text(), QString("woXrd"));
        // Only index 2, the typed X, has the attribute; the letters on both sides stay plain.
        QCOMPARE(attributeMap(text1, isBold), QString("--+--"));
        QCOMPARE(attributeMap(text1, italicOf), QString("--+--"));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the output of moc has to be included after it.
QTEST_MAIN(FormatCommandsTest)
#include "format_commands_test.moc"
