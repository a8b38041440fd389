/*
 * Loads a short RTF document with one footnote into a RichTextBox and checks how its mark behaves
 * on screen and in the document read back. One test sends a tooltip event and then a click at the
 * middle of a chosen character, and expects the note only over the mark. The other types right
 * after the mark and reads the runs back to see that the new text took neither the note nor the
 * raised position. Both show the box and wait for its window before they send it any input.
 */
#include "platform/control/rich_text_box.h"
#include "rtf/rich_text_document.h"
#include "support/test_support.h"

#include <QHelpEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>

using platform::RichTextBox;

namespace {

// "See1 here." with the note's text after the mark "1".
const char noteDocument[] = "{\\rtf1 See{\\super\\chftn}{\\*\\footnote\\chftn\\pard The note, "
                            "<b>as typed</b>.} here.\\par}";

// The middle of the character at the position, in the viewport.
QPoint characterCentre(RichTextBox &box, int position)
{
    // The cursor rectangles before and after the character mark its left and right edges, so both
    // positions must lie on one line for the midpoint to fall inside it.
    QTextCursor cursor(box.document());
    cursor.setPosition(position);
    const QRect left = box.cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect right = box.cursorRect(cursor);
    return {(left.left() + right.left()) / 2, left.center().y()};
}

} // namespace

class NoteMarksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void showsTheNoteAsPlainTextOverItsMark_data()
    {
        // Characters count from 0 in "See1 here.", so the mark "1" is 3, with "e" at 2 and the
        // space at 4.
        QTest::addColumn<int>("character");
        QTest::addColumn<bool>("shown");
        QTest::newRow("over the mark S-e-e-[1]") << 3 << true;
        QTest::newRow("over the text before [e]1") << 2 << false;
        QTest::newRow("over the text after 1-[ ]here") << 4 << false;
    }

    void showsTheNoteAsPlainTextOverItsMark()
    {
        QFETCH(int, character);
        QFETCH(bool, shown);
        RichTextBox box;
        box.resize(400, 200);
        box.setTextRTF(QString::fromLatin1(noteDocument));
        QCOMPARE(box.Text(), "See1 here.");
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Tooltip state is shared by the whole application, so one left from an earlier row would
        // spoil the check.
        QToolTip::hideText();

        const QPoint point = characterCentre(box, character);
        QHelpEvent hover(QEvent::ToolTip, point, box.viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(box.viewport(), &hover);
        QCOMPARE(QToolTip::isVisible(), shown);
        if (shown) {
            // The note's markup-like text stands escaped, so it shows as typed.
            QVERIFY2(QToolTip::text().contains("The note, &lt;b&gt;as typed&lt;/b&gt;."),
                     qPrintable(QToolTip::text()));
        }
        QToolTip::hideText();

        // A click on the mark shows it too.
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(QToolTip::isVisible(), shown);
        QToolTip::hideText();
    }

    void typingAfterAMarkIsNoPartOfIt()
    {
        RichTextBox box;
        box.setTextRTF(QString::fromLatin1(noteDocument));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Position 4 is just behind the mark, where typed text could take over the mark's format.
        box.setSelStart(4);
        box.setSelLength(0);
        QTest::keyClicks(&box, "ab");
        QCOMPARE(box.Text(), "See1ab here.");

        const rtf::RichText text = rtf::richTextOf(*box.document());
        QCOMPARE(text.notes.size(), 1u);
        // Runs hold only their lengths, so position adds these up to find where each run's text
        // starts.
        qsizetype position = 0;
        QStringList marks;
        for (const rtf::TextRun &run : text.runs) {
            const rtf::CharacterFormat &format = text.formats[size_t(run.format)];
            if (format.note >= 0)
                marks << text.text.mid(position, run.length);
            if (text.text.mid(position, run.length).contains("ab"))
                QCOMPARE(format.vertical, rtf::VerticalPosition::Normal);
            position += run.length;
        }
        // Had "ab" joined the mark, its text would be in this list as well.
        QCOMPARE(marks, QStringList({"1"}));
    }
};

QTEST_MAIN(NoteMarksTest)

#include "note_marks_test.moc"
