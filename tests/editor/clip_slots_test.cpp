/*
 * Tests the numbered clip slots of the editor window: copying stores the selected text in a slot
 * and renames its Paste menu item, and pasting adds that text at the end of the document. Each
 * test builds its own window, sets text and selection on its text box, and then works through the
 * shortcut keys or calls copy and paste on the slots directly. The results are read from the menu
 * items, the slot text and the document, including its formatting and what undo brings back.
 */
#include "editor/clip_slots.h"
#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"
#include "support/document_structure.h"
#include "support/rich_document.h"
#include "support/test_support.h"

#include <QAction>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

using editor::ClipSlots;
using editor::EditorWindow;

class ClipSlotsTest : public QObject
{
    Q_OBJECT

private:
    static QAction *item(const EditorWindow &window, const QString &name)
    {
        return window.findChild<QAction *>(name);
    }

    static void select(platform::RichTextBox *text1, int start, int length)
    {
        text1->setSelStart(start);
        text1->setSelLength(length);
    }

    // A cursor reports the format of the character before it, hence the step past the one asked
    // for: position 13 is read with the cursor at 14.
    static QTextCharFormat formatAt(platform::RichTextBox *text1, int position)
    {
        QTextCursor cursor(text1->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void eachSlotHasItsKeysAndOnlyItsOwnCaptionChanges()
    {
        EditorWindow window;
        window.makeVisible();
        // Key clicks reach the menu shortcuts only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        platform::RichTextBox *text1 = window.text1();

        for (int slot = 1; slot <= ClipSlots::Count; ++slot) {
            const QString word = QString("w%1").arg(slot);
            text1->setText(word + " rest");
            select(text1, 0, word.size());
            // The key follows from the slot number: slot 3 is F1 + 3 - 1, which is F3. Control
            // copies into the slot, Shift pastes from it.
            QTest::keyClick(text1, Qt::Key(Qt::Key_F1 + slot - 1), Qt::ControlModifier);

            for (int other = 1; other <= ClipSlots::Count; ++other) {
                QCOMPARE(item(window, QString("mnucopy%1").arg(other))->text(),
                         QString("Copy%1").arg(other));
                // The slots are filled in rising order. After slot 3, items 1 to 3 show their
                // words and the later ones still read "Paste4" and so on.
                const QString expected = other <= slot ? QString("Past - w%1").arg(other)
                                                       : QString("Paste%1").arg(other);
                QCOMPARE(item(window, QString("mnupaste%1").arg(other))->text(), expected);
            }

            QTest::keyClick(text1, Qt::Key(Qt::Key_F1 + slot - 1), Qt::ShiftModifier);
            // In round 3 the text "w3 rest" becomes "w3 restw3". The selected word is neither
            // replaced nor deselected.
            QCOMPARE(text1->Text(), word + " rest" + word);
            QCOMPARE(text1->SelText(), word);
        }
    }

    void captionShowsWhatAMenuCannot_data()
    {
        QTest::addColumn<QString>("slotText");
        QTest::addColumn<QString>("caption");

        const QString sixty(60, u'x');
        QTest::newRow("empty selection keeps the blank") << ""
                                                         << "Past - ";
        // A single ampersand in a menu text marks the shortcut letter, so a literal one has to be
        // doubled.
        QTest::newRow("ampersand is literal") << "Tom & Jerry"
                                              << "Past - Tom && Jerry";
        QTest::newRow("line breaks and tabs") << "a\nb\tc"
                                              << "Past - a⏎b→c";
        QTest::newRow("sixty characters whole") << sixty << "Past - " + sixty;
        // 62 characters are cut to the first 60 and the ellipsis; exactly 60 stay whole.
        QTest::newRow("longer is cut with an ellipsis") << sixty + "yz"
                                                        << "Past - " + sixty + "…";
        // The emoji takes two UTF-16 units, the 60th and 61st. A cut after 60 would leave half of
        // it, so the caption stops after 59.
        QTest::newRow("no surrogate pair split")
            << QString(59, u'x') + QString::fromUcs4(U"\U0001F600") + "z"
            << "Past - " + QString(59, u'x') + "…";
    }

    void captionShowsWhatAMenuCannot()
    {
        QFETCH(QString, slotText);
        QFETCH(QString, caption);

        EditorWindow window;
        platform::RichTextBox *text1 = window.text1();
        text1->setText(slotText);
        select(text1, 0, int(slotText.size()));
        window.clipSlots()->copy(4);

        QCOMPARE(item(window, "mnupaste4")->text(), caption);
        // Only the caption is shortened or rewritten; the slot keeps the text as it was selected.
        QCOMPARE(window.clipSlots()->text(4), slotText);
    }

    // Qt shows a tool tip that looks like markup as rich text, so the slot's text must arrive
    // escaped. The 2000 letters check that a long text is cut to at most 1000 of them, while the
    // slot itself keeps everything.
    void toolTipShowsTheSlotAsPlainText()
    {
        EditorWindow window;
        platform::RichTextBox *text1 = window.text1();
        const QString markup = "<b>not bold</b> " + QString(2000, u'm');
        text1->setText(markup);
        select(text1, 0, int(markup.size()));
        window.clipSlots()->copy(1);

        const QString toolTip = item(window, "mnupaste1")->toolTip();
        QVERIFY(toolTip.contains("&lt;b&gt;not"));
        QVERIFY(!toolTip.contains("<b>"));
        QVERIFY(toolTip.count(u'm') <= 1000);
        QCOMPARE(window.clipSlots()->text(1), markup);
    }

    // Covers two kinds of empty slot: one never copied to, and one filled from an empty selection.
    // Pasting either leaves the text alone, and in the first case the selected word also stays
    // bold.
    void emptySlotPastesNothingAndKeepsFormatting()
    {
        EditorWindow window;
        platform::RichTextBox *text1 = window.text1();
        text1->setText("bold word");
        select(text1, 0, 4);
        text1->setSelBold(true);

        window.clipSlots()->paste(2);
        QCOMPARE(text1->Text(), QString("bold word"));
        QCOMPARE(text1->SelBold(), std::optional<bool>(true));

        select(text1, 0, 0);
        window.clipSlots()->copy(2);
        QCOMPARE(item(window, "mnupaste2")->text(), QString("Past - "));
        window.clipSlots()->paste(2);
        QCOMPARE(text1->Text(), QString("bold word"));
    }

    void pasteAppendsBareTextAtTheEndAndKeepsTheDocument()
    {
        EditorWindow window;
        platform::RichTextBox *text1 = window.text1();
        text1->setText("one two\nthree");
        select(text1, 0, 3);
        text1->setSelBold(true);
        // The lowest byte holds the red part, so this value is red, as the comparison with Qt::red
        // below shows.
        text1->setSelColor(0x0000ffu);
        window.clipSlots()->copy(5);

        // A word selected in the middle stays selected; the slot lands after the last character.
        select(text1, 4, 3);
        window.clipSlots()->paste(5);
        window.clipSlots()->paste(5);
        QCOMPARE(text1->Text(), QString("one two\nthreeoneone"));
        QCOMPARE(text1->SelStart(), 4);
        QCOMPARE(text1->SelText(), QString("two"));

        QVERIFY(formatAt(text1, 0).fontWeight() >= QFont::Bold);
        QCOMPARE(formatAt(text1, 0).foreground().color(), QColor(Qt::red));
        // "one two", the line break and "three" make 13 characters, so position 13 is the first
        // pasted one. It must have neither the bold nor the colour of the word it was copied from.
        QCOMPARE(formatAt(text1, 13).fontWeight(), int(QFont::Normal));
        QVERIFY(!formatAt(text1, 13).hasProperty(QTextFormat::ForegroundBrush));

        // One undo takes back one paste: the second "one" goes, the first stays, and the
        // formatting from before remains.
        text1->undo();
        QCOMPARE(text1->Text(), QString("one two\nthreeone"));
        QVERIFY(formatAt(text1, 0).fontWeight() >= QFont::Bold);
    }

    void pasteKeepsTablesListsPicturesAndLinks()
    {
        EditorWindow window;
        platform::RichTextBox *text1 = window.text1();
        text1->setTextRTF(testsupport::richDocumentRtf());
        // Taken before the copy and compared after the paste, so any loss in the tables, lists,
        // pictures or links shows up as a difference.
        const QStringList structure = testsupport::documentStructure(*text1->document());
        const QString before = text1->Text();
        select(text1, int(before.indexOf("north west")), 10);
        window.clipSlots()->copy(2);
        window.clipSlots()->paste(2);
        QCOMPARE(text1->Text(), before + "north west");
        QCOMPARE(testsupport::documentStructure(*text1->document()), structure);
    }

    void multiLineSlotKeepsItsLineBreaks()
    {
        EditorWindow window;
        platform::RichTextBox *text1 = window.text1();
        text1->setText("first\nsecond");
        text1->setSelStart(0);
        text1->setSelAlignment(platform::Alignment::Center);
        // Six characters from position 3 are "st", the line break and "sec", so the slot spans two
        // paragraphs.
        select(text1, 3, 6);
        window.clipSlots()->copy(9);
        QCOMPARE(window.clipSlots()->text(9), QString("st\nsec"));

        select(text1, 0, 0);
        window.clipSlots()->paste(9);
        QCOMPARE(text1->Text(), QString("first\nsecondst\nsec"));
        // The new paragraph is plain: no alignment carried over from the one it follows.
        QCOMPARE(text1->document()->lastBlock().blockFormat().alignment() & Qt::AlignHCenter,
                 Qt::Alignment());
        // The paste added a line break and text to two paragraphs, yet a single undo must remove
        // all of it.
        text1->undo();
        QCOMPARE(text1->Text(), QString("first\nsecond"));
    }
};

QTEST_MAIN(ClipSlotsTest)
#include "clip_slots_test.moc"
