// A copy keeps the text as it was copied, whatever is edited after it, for other programs and for
// a paste in the editor.
#include "platform/control/rich_text_box.h"
#include "support/test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>

using platform::RichTextBox;

namespace {

// Copies "one" out of "one two" with Ctrl+C, changes the document or the selection in one of these
// ways, then reads the clipboard and pastes at the end. The change comes between copy and read, so
// a clipboard that still followed the document or the selection would give itself away.
enum class After { Deleted, MadeBold, OtherSelected };

} // namespace

class SelectionCopyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void copyKeepsTheTextAsCopied_data()
    {
        QTest::addColumn<After>("after");
        QTest::addColumn<QString>("text"); // after the change and a paste at the end
        // Deleting "one" leaves " two", and the paste adds "one" after it.
        QTest::newRow("[one] two, then deleted") << After::Deleted << " twoone";
        QTest::newRow("[one] two, then made bold") << After::MadeBold << "one twoone";
        QTest::newRow("[one] two, then [two] selected") << After::OtherSelected << "one twoone";
    }

    void copyKeepsTheTextAsCopied()
    {
        QFETCH(After, after);
        QFETCH(QString, text);
        RichTextBox box;
        box.setText("one two");
        box.setSelStart(0);
        box.setSelLength(3);
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);

        // This cursor is a copy that holds the selection 0 to 3, so edits through it reach the
        // document without any key or command of the box.
        QTextCursor change = box.textCursor();
        if (after == After::Deleted) {
            change.removeSelectedText();
        } else if (after == After::MadeBold) {
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            change.mergeCharFormat(bold);
        } else {
            box.setSelStart(4);
            box.setSelLength(3);
        }

        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(copied->text(), QString("one"));
        QVERIFY(copied->html().contains("one"));
        // Qt writes bold as weight 700 in HTML; finding it here would mean the later change had
        // reached the copy.
        QVERIFY(!copied->html().contains("font-weight:700"));
        box.setSelStart(int(box.Text().size()));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.Text(), text);
        // At the end, charFormat() is that of the last character, the pasted "e", which must not
        // be bold even where the original was made so.
        QTextCursor pasted(box.document());
        pasted.movePosition(QTextCursor::End);
        QCOMPARE(pasted.charFormat().fontWeight(), int(QFont::Normal));
    }
};

QTEST_MAIN(SelectionCopyTest)
#include "selection_copy_test.moc"
