/*
 * Loads a long generated RTF text into a RichTextBox, moves the caret or view far away while the
 * DocumentLayout has not yet measured everything, and checks that the caret is visible. Each data
 * row names a Jump and whether the text has tables; the test builds the box, and jump() drives it
 * through keys, mouse, scroll bar or selection. The caret and scroll range are checked right after
 * the jump, then again once measuredAll() holds. In between, the text at the top of the view must
 * not move.
 */
#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"
#include "support/test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <vector>

using platform::DocumentLayout;
using platform::RichTextBox;

namespace {

constexpr int Paragraphs = 12000;

// Far longer than what the layout measures at once, in fonts much larger and smaller than the
// document's, so that the estimated heights are far from the measured ones; with tables, a table
// after every tenth paragraph.
QString longRtf(bool tables)
{
    QString rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0 ";
    for (int i = 0; i < Paragraphs; ++i) {
        // RTF counts \fs in half points, so these are 8 and 22 point text. The number is followed
        // by a space, which lets a search for "Paragraph 1080 " pass over paragraph 10800.
        rtf += QString("\\pard\\fs%1 Paragraph %2 where the fox runs over words that wrap. \\par ")
                   .arg(i % 7 == 0 ? 16 : 44)
                   .arg(i);
        if (tables && i % 10 == 0) {
            // repeated(2) doubles the finished row, so each table has two rows of two cells.
            rtf += QString("\\trowd\\cellx2000\\cellx5000\\pard\\intbl\\fs%1 a cell of words "
                           "that wrap in it\\cell another\\cell\\row ")
                       .arg(i % 3 == 0 ? 16 : 44)
                       .repeated(2);
        }
    }
    return rtf + "}";
}

enum class Jump { End, EndAfterReplaceAllAndUndo, HomeFromEnd, FarMatch, ClickAfterDrag, PageDown };

// Null when the document uses another layout class, so the test checks the result once before
// jump() dereferences it.
const DocumentLayout *layoutOf(const RichTextBox &box)
{
    return qobject_cast<const DocumentLayout *>(box.document()->documentLayout());
}

bool caretInView(const RichTextBox &box)
{
    return box.viewport()->rect().contains(box.cursorRect());
}

// The scroll range holds the document as it is measured now.
bool rangeHoldsDocument(const RichTextBox &box)
{
    const int height = box.document()->documentLayout()->documentSize().toSize().height();
    return box.verticalScrollBar()->maximum() == qMax(0, height - box.viewport()->height());
}

// The paragraph at the top of the view and how far above the view its top lies.
std::pair<int, int> topOfView(const RichTextBox &box)
{
    // A block top at 1000 with the scroll value at 1012 gives 12. If measuring adds 300 above it,
    // the value must become 1312 for the pair to stay equal.
    const int value = box.verticalScrollBar()->value();
    const QTextBlock block = box.cursorForPosition(QPoint(4, 0)).block();
    const QRectF rect = box.document()->documentLayout()->blockBoundingRect(block);
    return {block.blockNumber(), value - qRound(rect.top())};
}

void jump(RichTextBox &box, Jump how)
{
    switch (how) {
    case Jump::End:
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        break;
    case Jump::EndAfterReplaceAllAndUndo: {
        const QString text = box.Text();
        std::vector<int> starts;
        for (qsizetype at = text.indexOf("fox"); at >= 0; at = text.indexOf("fox", at + 1))
            starts.push_back(int(at));
        QVERIFY(box.replaceRanges(starts, 3, "cat"));
        // Measuring has to finish first, so that the check after the undo shows that the undo
        // itself brought estimated heights back.
        QTRY_VERIFY_WITH_TIMEOUT(layoutOf(box)->measuredAll(), 20000);
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!layoutOf(box)->measuredAll());
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        break;
    }
    case Jump::HomeFromEnd:
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QTest::keyClick(&box, Qt::Key_Home, Qt::ControlModifier);
        break;
    case Jump::FarMatch: {
        // 12000 * 9 / 10 is 10800, a paragraph near the end; the length of 9 below selects the
        // word "Paragraph".
        const int at = int(box.Text().indexOf(QString("Paragraph %1 ").arg(Paragraphs * 9 / 10)));
        box.setSelStart(at);
        box.setSelLength(9);
        break;
    }
    case Jump::ClickAfterDrag: {
        QScrollBar *bar = box.verticalScrollBar();
        // Holding the slider down while its position changes imitates a drag, and letting go ends
        // it before the click.
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->maximum() / 4 * 3);
        bar->setSliderDown(false);
        QCoreApplication::processEvents();
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(60, 100));
        QTest::keyClick(&box, Qt::Key_Q);
        break;
    }
    case Jump::PageDown:
        box.setSelStart(int(box.Text().indexOf(QString("Paragraph %1 ").arg(Paragraphs / 2))));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&box, Qt::Key_PageDown);
        break;
    }
}

} // namespace

// Lets QTest carry Jump in a data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Jump)

// A jump far into a document whose heights are still estimated shows the caret, and the view
// keeps its text while the paragraphs above it are measured.
class FarJumpTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void jumpsShowTheCaretWhileHeightsAreEstimated_data()
    {
        QTest::addColumn<Jump>("how");
        QTest::addColumn<bool>("tables");
        QTest::newRow("Ctrl+End at once") << Jump::End << false;
        QTest::newRow("Ctrl+End after Replace All and undo")
            << Jump::EndAfterReplaceAllAndUndo << false;
        QTest::newRow("Ctrl+Home from the end") << Jump::HomeFromEnd << false;
        QTest::newRow("far match selected") << Jump::FarMatch << false;
        QTest::newRow("click and type after a scroll bar drag") << Jump::ClickAfterDrag << false;
        QTest::newRow("Page Down from the middle") << Jump::PageDown << false;
        QTest::newRow("Ctrl+End among tables") << Jump::End << true;
        QTest::newRow("far match among tables") << Jump::FarMatch << true;
    }

    void jumpsShowTheCaretWhileHeightsAreEstimated()
    {
        QFETCH(Jump, how);
        QFETCH(bool, tables);
        RichTextBox box;
        box.resize(500, 900);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setTextRTF(longRtf(tables));
        QVERIFY(layoutOf(box));
        // Tables are child frames of the root frame, so this proves that the RTF produced them
        // exactly when asked.
        QCOMPARE(box.document()->rootFrame()->childFrames().isEmpty(), !tables);
        // If everything were measured already, the jump would not exercise estimated heights.
        QVERIFY(!layoutOf(box)->measuredAll());

        jump(box, how);
        // A failed QVERIFY inside jump() returns only from jump(), so the test has to stop here
        // itself.
        if (QTest::currentTestFailed())
            return;
        const int caret = box.textCursor().position();
        QVERIFY2(caretInView(box),
                 qPrintable(QString("caret at %1, view %2 high")
                                .arg(box.cursorRect().top())
                                .arg(box.viewport()->height())));
        QVERIFY(rangeHoldsDocument(box));
        // Drawn once: the paragraphs in view are measured.
        box.viewport()->repaint();
        QVERIFY(caretInView(box));
        // Taken after the repaint, since drawing may still replace estimates in view with measured
        // heights.
        const auto top = topOfView(box);
        QTRY_VERIFY_WITH_TIMEOUT(layoutOf(box)->measuredAll(), 20000);
        QCoreApplication::processEvents();
        box.viewport()->repaint();
        QCOMPARE(box.textCursor().position(), caret);
        // Compares paragraph and offset rather than the scroll value, which may change as heights
        // above are corrected.
        QCOMPARE(topOfView(box), top);
        QVERIFY(caretInView(box));
        QVERIFY(rangeHoldsDocument(box));
        // The generated paragraphs contain no "q", so a count of one shows that the typed letter
        // went into the caret's paragraph.
        if (how == Jump::ClickAfterDrag)
            QCOMPARE(box.textCursor().block().text().count('q'), 1);
    }
};

QTEST_MAIN(FarJumpTest)
#include "far_jump_test.moc"
