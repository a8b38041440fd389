/*
 * Checks how a rich text box answers for its selection, formatting, typing and size. A typical
 * test sets the document through setText or setTextRTF, places the selection with setSelStart and
 * then setSelLength, and reads the Sel properties or sends keys. Offsets are UTF-16 code units in
 * Text, where a line break counts as one. Properties that return an optional are empty when the
 * selection mixes values. Each test builds its own box, so no document or selection passes from
 * one test to another.
 */
#include "platform/control/rich_text_box.h"
#include "support/rich_document.h"
#include "support/test_support.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

using platform::Alignment;
using platform::RichTextBox;

class RichTextBoxTest : public QObject
{
    Q_OBJECT

private:
    // Selects [start, start + length) and applies bold to it.
    static void boldRange(RichTextBox &box, int start, int length)
    {
        // The start goes first because moving it drops the selection and the length counts from
        // it. The range stays selected afterwards, so a test sets its own selection before reading
        // a format.
        box.setSelStart(start);
        box.setSelLength(length);
        box.setSelBold(true);
    }

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void offsetsCountLineBreaksAndSurrogatesOnce()
    {
        RichTextBox box;
        const QString text = QString("ab\ncd") + QString::fromUcs4(U"\U0001F600") + "e";
        box.setText(text);
        QCOMPARE(box.Text(), text);
        // Two letters, a break, two letters, two units for the emoji and one for "e" make 8.
        QCOMPARE(box.Text().size(), 8);

        box.setSelStart(1);
        box.setSelLength(3);
        // Qt's cursor gives a paragraph break in selected text as U+2029; SelText must give it as
        // a line feed, as Text does.
        QCOMPARE(box.SelText(), QString("b\nc"));

        // The emoji is two UTF-16 code units; the selection counts them as Text() does.
        box.setSelStart(5);
        box.setSelLength(3);
        QCOMPARE(box.SelText(), QString::fromUcs4(U"\U0001F600") + "e");
        QCOMPARE(box.SelStart(), 5);
        QCOMPARE(box.SelLength(), 3);
    }

    // Text shows each table mark, list item and picture as one character, so a selection set at
    // any offset holds the character Text has there.
    void textAndSelectionAgreeOverTablesListsAndPictures()
    {
        RichTextBox box;
        // One list item, a table of two rows and a picture. The second cell of the first row holds
        // two paragraphs, b and c; the second cell of the next row holds a nested table with x and
        // y. Cells part with a tab and rows with a line end, so the expected text has both inside
        // one table.
        box.setTextRTF(
            QString::fromLatin1(
                "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid1}}"
                "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                "\\ls1 item\\par\\pard\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\par c"
                "\\cell\\row\\pard\\intbl\\itap1 d\\cell\\pard\\intbl\\itap2 x\\nestcell "
                "y\\nestcell"
                "{\\*\\nesttableprops\\trowd\\cellx500\\cellx900\\nestrow}{\\nonesttables\\par}"
                "\\pard\\intbl\\itap1\\cell\\row\\pard {\\pict\\pngblip ")
            + QString::fromLatin1(testsupport::smallPng().toHex()) + " } end}");
        const QString text = box.Text();
        QCOMPARE(text, QString("item\na\tb\nc\nd\t\nx\ty\n\n\uFFFC end"));
        // One character at a time, so a single mark that Text shows but the selection skips or
        // counts twice shifts the offsets after it and fails at that spot.
        for (int i = 0; i < text.size(); ++i) {
            box.setSelStart(i);
            box.setSelLength(1);
            QCOMPARE(box.SelStart(), i);
            QCOMPARE(box.SelText(), text.mid(i, 1));
        }
        box.setSelStart(2);
        // Leaves out two characters at each end, so the range starts inside the list item and ends
        // inside "end", crossing both tables and the picture.
        box.setSelLength(int(text.size()) - 4);
        QCOMPARE(box.SelText(), text.mid(2, text.size() - 4));
    }

    // Without tables the text is read fragment by fragment: formats, list items, line breaks and
    // pictures still read as Text shows them, over any range.
    void textAndSelectionAgreeOverFormatsListsAndPicturesWithoutTables()
    {
        RichTextBox box;
        // The bold and italic groups break "item" and "bcd" into pieces with different formats,
        // \line breaks within a paragraph, and the doubled \par leaves an empty paragraph, seen as
        // two line ends in a row.
        box.setTextRTF(
            QString::fromLatin1(
                "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid1}}"
                "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                "\\ls1 it{\\b em}\\par\\pard a\\line b{\\i c}d\\par\\par {\\pict\\pngblip ")
            + QString::fromLatin1(testsupport::smallPng().toHex()) + " }{\\b end}}");
        const QString text = box.Text();
        QCOMPARE(text, QString("item\na\nbcd\n\n\uFFFCend"));
        // The text is 16 characters long, which gives 153 ranges, empty ones and the caret at the
        // very end included. Every piece border is thus met as a start, as an end and in the
        // middle.
        for (int start = 0; start <= text.size(); ++start) {
            for (int length = 0; start + length <= text.size(); ++length) {
                box.setSelStart(start);
                box.setSelLength(length);
                QCOMPARE(box.SelText(), text.mid(start, length));
            }
        }
    }

    void settingTextDropsFormattingInOneUndoStep()
    {
        RichTextBox box;
        box.setText("keep me");
        boldRange(box, 0, 4);
        // The text being replaced begins in bold, so a replacement that took over the format at
        // its start would make "new" bold.
        box.setText("new");
        QCOMPARE(box.Text(), QString("new"));
        box.setSelStart(0);
        box.setSelLength(3);
        QCOMPARE(box.SelBold(), std::optional<bool>(false));

        // A single undo has to bring back the old text: clearing and inserting must not be
        // separate steps.
        box.undo();
        QCOMPARE(box.Text(), QString("keep me"));
    }

    // In the row names the brackets mark the selection and the arrow the assigned text.
    void selTextAssignmentLeavesCaretAfterInsertedText_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");

        // The selection 1 to 3 gives way to three characters, so the caret lands at 1 + 3 = 4.
        QTest::newRow("a[bc]d <- XYZ") << "abcd" << 1 << 2 << "XYZ"
                                       << "aXYZd" << 4;
        QTest::newRow("ab[]cd <- X") << "abcd" << 2 << 0 << "X"
                                     << "abXcd" << 3;
        // The length of 5 includes the line break, so an empty text deletes both paragraphs'
        // contents and joins them into one.
        QTest::newRow("[ab\\ncd] <- empty") << "ab\ncd" << 0 << 5 << ""
                                            << "" << 0;
        // The inserted break counts as one character: 1 + 3 puts the caret at 4, at the end of the
        // second paragraph.
        QTest::newRow("a[b] <- x\\ny") << "ab" << 1 << 1 << "x\ny"
                                       << "ax\ny" << 4;
    }

    void selTextAssignmentLeavesCaretAfterInsertedText()
    {
        QFETCH(QString, document);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, inserted);
        QFETCH(QString, expected);
        QFETCH(int, caret);

        RichTextBox box;
        box.setText(document);
        box.setSelStart(start);
        box.setSelLength(length);
        box.setSelText(inserted);
        QCOMPARE(box.Text(), expected);
        QCOMPARE(box.SelStart(), caret);
        QCOMPARE(box.SelLength(), 0);
    }

    void boldAndItalicAnswerOnOffOrMixed_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<std::optional<bool>>("expected");

        // "plain BOLD plain" with BOLD at 6..9
        QTest::newRow("plain [BOLD] plain") << 6 << 4 << std::optional<bool>(true);
        QTest::newRow("[plain] BOLD plain") << 0 << 5 << std::optional<bool>(false);
        // Offsets 7 to 12 hold "OLD" and then " pl", so bold and plain meet and there is no single
        // answer.
        QTest::newRow("plain B[OLD pl]ain") << 7 << 6 << std::optional<bool>();
        QTest::newRow("[plain BOLD plain]") << 0 << 16 << std::optional<bool>();
        // With nothing selected the answer comes from the format at the caret, here in the middle
        // of the bold word.
        QTest::newRow("plain BO[]LD plain") << 8 << 0 << std::optional<bool>(true);
        QTest::newRow("pl[]ain BOLD plain") << 2 << 0 << std::optional<bool>(false);
    }

    void boldAndItalicAnswerOnOffOrMixed()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(std::optional<bool>, expected);

        RichTextBox box;
        box.setText("plain BOLD plain");
        boldRange(box, 6, 4);
        // Italic covers exactly the bold range, so one expected value serves both properties.
        box.setSelStart(6);
        box.setSelLength(4);
        box.setSelItalic(true);

        box.setSelStart(start);
        box.setSelLength(length);
        QCOMPARE(box.SelBold(), expected);
        QCOMPARE(box.SelItalic(), expected);
    }

    void alignmentAnswersPerParagraphOrMixed_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<std::optional<Alignment>>("expected");

        // "left\ncentre\nright": paragraphs at 0, 5 and 12
        QTest::newRow("le[]ft") << 2 << 0 << std::optional(Alignment::Left);
        // Offsets 5 to 10 stop before the line break at 11, so the third paragraph has no say in
        // the answer.
        QTest::newRow("[centre]") << 5 << 6 << std::optional(Alignment::Center);
        QTest::newRow("ri[gh]t") << 14 << 2 << std::optional(Alignment::Right);
        // Offsets 2 to 6 take in "ft", the break and "ce", so touching part of two paragraphs is
        // enough to be mixed.
        QTest::newRow("le[ft\\nce]ntre") << 2 << 5 << std::optional<Alignment>();
        QTest::newRow("[left\\ncentre\\nright]") << 0 << 17 << std::optional<Alignment>();
    }

    void alignmentAnswersPerParagraphOrMixed()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(std::optional<Alignment>, expected);

        RichTextBox box;
        box.setText("left\ncentre\nright");
        // A caret without a selection aligns the whole paragraph it stands in: 6 is inside
        // "centre", and 13 below is inside "right".
        box.setSelStart(6);
        box.setSelAlignment(Alignment::Center);
        box.setSelStart(13);
        box.setSelAlignment(Alignment::Right);

        box.setSelStart(start);
        box.setSelLength(length);
        QCOMPARE(box.SelAlignment(), expected);
    }

    void justifiedParagraphAnswersLikeMixed()
    {
        RichTextBox box;
        box.setText("justified");
        QTextCursor cursor = box.textCursor();
        QTextBlockFormat format;
        format.setAlignment(Qt::AlignJustify);
        // textCursor returns a copy, but a merge through it edits the document itself, so it need
        // not be set back on the box.
        cursor.mergeBlockFormat(format);
        QCOMPARE(box.SelAlignment(), std::optional<Alignment>());
    }

    void colorReferenceHasRedInTheLowestByte()
    {
        RichTextBox box;
        box.setText("colour");
        box.setSelStart(0);
        box.setSelLength(6);
        // From the lowest byte up, 99 is red, 66 green and 33 blue, the reverse of the order in
        // which QColor takes them from a hex RGB value.
        box.setSelColor(0x00336699u);
        QTextCursor cursor = box.textCursor();
        // Moving the copied cursor drops its selection, and charFormat then answers for the
        // character before it, which is inside the coloured word.
        cursor.setPosition(3);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(0x99, 0x66, 0x33));
    }

    void formattingAnEmptySelectionOnlySetsTheTypingFormat()
    {
        RichTextBox box;
        box.setText("word");
        box.setSelStart(2);
        // Nothing is selected, so the bold waits for the next typed character: "X" gets it, while
        // "wo" before it must stay plain.
        box.setSelBold(true);
        QTest::keyClicks(&box, "X");
        QCOMPARE(box.Text(), QString("woXrd"));
        box.setSelStart(0);
        box.setSelLength(2);
        QCOMPARE(box.SelBold(), std::optional<bool>(false));
        box.setSelStart(2);
        box.setSelLength(1);
        QCOMPARE(box.SelBold(), std::optional<bool>(true));
    }

    // Every paragraph read from RTF has a format of its own; Enter in an empty one still starts a
    // paragraph, with the same alignment, and in an empty list item it still ends the list.
    void enterInAnEmptyParagraphStartsAnother()
    {
        RichTextBox box;
        box.setTextRTF("{\\rtf1\\qc Centred\\par}");
        box.show();
        QTextCursor end(box.document());
        end.movePosition(QTextCursor::End);
        box.setTextCursor(end);
        // The first Return leaves the paragraph that has text; the next two keys press on in empty
        // ones, the case that differs. Three breaks before "x" show that none was swallowed, and
        // the keypad's Enter has a key code of its own.
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClicks(&box, "x");
        QCOMPARE(box.Text(), QString("Centred\n\n\nx"));
        QCOMPARE(box.textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        // Takes back the typed "x" alone and leaves the three breaks in place.
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.Text(), QString("Centred\n\n\n"));

        box.setText("");
        box.textCursor().createList(QTextListFormat::ListDisc);
        QVERIFY(box.textCursor().currentList());
        // The caret is in a list item with no text, so Return takes the paragraph out of the list
        // and adds no new one: Text stays empty.
        QTest::keyClick(&box, Qt::Key_Return);
        QVERIFY(!box.textCursor().currentList());
        QCOMPARE(box.Text(), QString(""));
    }

    void selChangeFollowsCaretAndSelection()
    {
        RichTextBox box;
        box.setText("some text");
        QSignalSpy spy(&box, &RichTextBox::SelChange);
        box.setSelStart(3);
        // Asks for at least one signal, so a move that reports more than once passes too.
        QVERIFY(spy.count() > 0);
        // Cleared so that the next check counts just the signals caused by the key.
        spy.clear();
        QTest::keyClick(&box, Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(spy.count() > 0);
        QCOMPARE(box.SelLength(), 1);
    }

    void newDocumentIsInTheDesktopsOwnSansSerifFaceAt11Points()
    {
        // fontconfig's own answer is the oracle for the desktop's default face.
        QProcess fcMatch;
        fcMatch.start("fc-match", {"--format=%{family[0]}", "sans-serif"});
        // waitForFinished is also false when the program could not be started. Without its answer
        // there is nothing to compare with, so the test is skipped rather than failed.
        if (!fcMatch.waitForFinished() || fcMatch.exitCode() != 0)
            QSKIP("fc-match is not installed.");
        const QString desktopFace = QString::fromUtf8(fcMatch.readAllStandardOutput());
        QVERIFY(!desktopFace.isEmpty());

        RichTextBox box;
        box.setText("typed");
        // Emptied again after holding text, so the font is checked on a document that has been
        // cleared, before text goes in for the markup.
        box.setText(QString());
        QCOMPARE(box.documentFont().family(), desktopFace);
        QCOMPARE(box.documentFont().pointSizeF(), 11.0);
        box.setSelText("typed");
        const QString rtf = box.TextRTF();
        // The font table names the face itself, so other programs show the same one.
        QVERIFY2(rtf.contains(QString(" %1;}").arg(desktopFace)), qPrintable(rtf));
        // RTF gives font sizes in half points, so 11 points are written as 22.
        QVERIFY2(rtf.contains("\\fs22"), qPrintable(rtf));
        // This generic name stands for whichever face the desktop picks, so in a saved document it
        // could mean another face elsewhere.
        QVERIFY2(!rtf.contains("Sans Serif"), qPrintable(rtf));
    }

    void negativeSizesAreRefused()
    {
        RichTextBox box;
        box.resize(200, 100);
        QVERIFY(!box.setHeightTwips(-15));
        // One twip is less than a pixel, so a check made after conversion could see zero and let
        // this through; the sign has to be judged on the twips.
        QVERIFY(!box.setWidthTwips(-1));
        QCOMPARE(box.size(), QSize(200, 100));
        QVERIFY(box.setWidthTwips(1500));
        // 15 twips make a pixel at 96 dots per inch, so 1500 twips are 100 pixels.
        QCOMPARE(box.width(), 100);
    }
};

QTEST_MAIN(RichTextBoxTest)
#include "rich_text_box_test.moc"
