#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"
#include "support/test_support.h"

#include <QSyntaxHighlighter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using platform::DocumentLayout;
using platform::RichTextBox;

namespace {

// Longer than the layout measures at once, in two font sizes, so that estimated heights are far
// from measured ones; with tables, one after every tenth paragraph.
QString longRtf(bool tables)
{
    QString rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0 ";
    for (int i = 0; i < 1500; ++i) {
        rtf += QString("\\pard\\fs%1 Paragraph %2 where the fox runs over words that wrap. \\par ")
                   .arg(i % 7 == 0 ? 16 : 44)
                   .arg(i);
        if (tables && i % 10 == 0)
            rtf += "\\trowd\\cellx2000\\cellx5000\\pard\\intbl\\fs44 a cell of words that wrap "
                   "in it\\cell another\\cell\\row ";
    }
    return rtf + "}";
}

// Keeps a count of paragraphs in each block's state, as a highlighter keeps what it needs to go
// on in the next paragraph; and, if asked, marks each "fox" as spelling does.
class CountingHighlighter : public QSyntaxHighlighter
{
public:
    CountingHighlighter(QTextDocument *document, bool marks)
        : QSyntaxHighlighter(document)
        , m_marks(marks)
    {}

protected:
    void highlightBlock(const QString &text) override
    {
        setCurrentBlockState(qMax(0, previousBlockState() + 1));
        if (!m_marks)
            return;
        QTextCharFormat mark;
        mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        for (qsizetype at = text.indexOf("fox"); at >= 0; at = text.indexOf("fox", at + 1))
            setFormat(int(at), 3, mark);
    }

private:
    bool m_marks = false;
};

const DocumentLayout *layoutOf(const RichTextBox &box)
{
    return qobject_cast<const DocumentLayout *>(box.document()->documentLayout());
}

void show(RichTextBox &box, bool tables)
{
    box.resize(500, 400);
    box.setTextRTF(longRtf(tables));
    box.show();
}

// The first paragraph whose place differs between the two controls, described; empty when
// every one is alike.
QString misplacedBlock(const RichTextBox &box, const RichTextBox &reference)
{
    QAbstractTextDocumentLayout *ours = box.document()->documentLayout();
    QAbstractTextDocumentLayout *theirs = reference.document()->documentLayout();
    for (QTextBlock a = box.document()->begin(), b = reference.document()->begin(); a.isValid();
         a = a.next(), b = b.next()) {
        const QRectF placed = ours->blockBoundingRect(a);
        const QRectF expected = theirs->blockBoundingRect(b);
        if (placed != expected)
            return QString("block %1 at %2, %3 without a highlighter")
                .arg(a.blockNumber())
                .arg(placed.top())
                .arg(expected.top());
    }
    return {};
}

} // namespace

// A highlighter keeps its own state in each block, as QSyntaxHighlighter does; the layout's
// heights and positions do not depend on it, nor does the highlighter's state on the layout.
class DocumentLayoutHighlighterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void highlightingLeavesTheGeometryAlone_data()
    {
        QTest::addColumn<bool>("tables");
        QTest::addColumn<bool>("marks");
        QTest::newRow("states in paragraphs") << false << false;
        QTest::newRow("states in paragraphs and tables") << true << false;
        QTest::newRow("states and marked words") << false << true;
    }

    void highlightingLeavesTheGeometryAlone()
    {
        QFETCH(bool, tables);
        QFETCH(bool, marks);
        RichTextBox box;
        RichTextBox reference;
        show(box, tables);
        show(reference, tables);
        CountingHighlighter highlighter(box.document(), marks);
        QVERIFY(!layoutOf(box)->measuredAll());
        QTRY_VERIFY_WITH_TIMEOUT(layoutOf(box)->measuredAll() && layoutOf(reference)->measuredAll(),
                                 20000);
        QCOMPARE(misplacedBlock(box, reference), QString());
        QCOMPARE(box.document()->documentLayout()->documentSize(),
                 reference.document()->documentLayout()->documentSize());

        // An edit in the middle, and Enter there, after the highlighter has been over it all.
        for (RichTextBox *edited : {&box, &reference}) {
            edited->setSelStart(int(edited->Text().indexOf("Paragraph 700 ")));
            QTest::keyClicks(edited, "more words ");
            QTest::keyClick(edited, Qt::Key_Return);
        }
        QTRY_VERIFY_WITH_TIMEOUT(layoutOf(box)->measuredAll() && layoutOf(reference)->measuredAll(),
                                 20000);
        QCOMPARE(misplacedBlock(box, reference), QString());
        QCOMPARE(box.document()->documentLayout()->documentSize(),
                 reference.document()->documentLayout()->documentSize());

        int expected = 0;
        for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
            QCOMPARE(block.userState(), expected++);
    }
};

QTEST_MAIN(DocumentLayoutHighlighterTest)
#include "document_layout_highlighter_test.moc"
