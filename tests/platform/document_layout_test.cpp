#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"
#include "rtf/rich_text_document.h"
#include "support/test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextTable>
#include <QRandomGenerator>

#include <memory>

using platform::DocumentLayout;

namespace {

// The wrap width, in pixels, that LayoutPair gives both documents. The hit tests also take their
// horizontal range from it and go a little past it on both sides.
constexpr qreal Width = 320;
// Rectangles count as equal when each coordinate and each side differs by less than this: x of
// 10.005 agrees with 10, while 10.02 does not. It absorbs rounding in sums of fractional heights
// and still catches a shift of a whole pixel.
constexpr qreal Tolerance = 0.01;

bool near(const QRectF &a, const QRectF &b)
{
    return qAbs(a.x() - b.x()) < Tolerance && qAbs(a.y() - b.y()) < Tolerance
           && qAbs(a.width() - b.width()) < Tolerance && qAbs(a.height() - b.height()) < Tolerance;
}

QString describe(const QRectF &rect)
{
    return QString("(%1, %2, %3 x %4)")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// The first paragraph that the control's layout places apart from Qt's, described; empty when
// they agree on every one.
QString misplacedBlock(QTextDocument &ours, QTextDocument &qt)
{
    // Walks both documents in step and stops after Qt's last block, so the two must hold the same
    // content for the pairs to mean anything. Asking for the rectangles is itself a request to the
    // layout, which is why the random edits test draws and hits before it calls this.
    for (QTextBlock a = qt.begin(), b = ours.begin(); a.isValid(); a = a.next(), b = b.next()) {
        const QRectF expected = qt.documentLayout()->blockBoundingRect(a);
        const QRectF placed = ours.documentLayout()->blockBoundingRect(b);
        if (!near(placed, expected))
            return QString("block %1: %2, Qt %3")
                .arg(a.blockNumber())
                .arg(describe(placed), describe(expected));
    }
    return {};
}

// The document as its layout paints it on white, with the selection highlighted and the caret
// at its end: the part in `area`, or from the top left as large as `size`.
QImage paintedWithSelection(QTextDocument &document, const QTextCursor &selection, QRect area)
{
    // The image is only as large as the area, so a small part of a long document can be compared
    // without painting the rest into memory.
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Moves the document so that the area's top left lands on the image's first pixel: with an
    // area starting at (10, 200), document point (10, 200) is painted at (0, 0). The clip set
    // below stays in document coordinates, because the painter applies this shift to what the
    // layout draws.
    painter.translate(-area.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    QTextCharFormat highlight;
    highlight.setBackground(Qt::darkBlue);
    highlight.setForeground(Qt::white);
    context.selections.append({selection, highlight});
    // position() is the end of the selection that moves, not its anchor, so the caret is drawn
    // where the selection was extended to.
    context.cursorPosition = selection.position();
    context.clip = area;
    document.documentLayout()->draw(&painter, context);
    // Ends painting before the image is handed back, since a painter must not stay active on an
    // image that may be moved or destroyed.
    painter.end();
    return image;
}

QImage paintedWithSelection(QTextDocument &document, const QTextCursor &selection, QSize size)
{
    return paintedWithSelection(document, selection, QRect(QPoint(), size));
}

// The control and a QTextEdit on Qt's own layout, alike but for the layout, filled and shown.
template<typename Fill>
void showAlike(QTextEdit &box, QTextEdit &reference, QSize size, int wrapWidth, Fill fill)
{
    for (QTextEdit *edit : {&box, &reference}) {
        edit->setFont(QFont("DejaVu Sans", 11));
        edit->resize(size);
        // Wrapping at a fixed pixel width keeps the line breaks independent of the viewport, so a
        // difference in frame or scroll bars between the two widgets can't change where lines end.
        edit->setLineWrapMode(QTextEdit::FixedPixelWidth);
        edit->setLineWrapColumnOrWidth(wrapWidth);
        // The text goes in after font, size and wrapping are set, the same way for both, so that
        // neither widget is filled under other settings than its partner.
        fill(*edit);
        edit->show();
    }
}

// Presses each key in both and checks that the caret goes to the same place in both.
void walkAlike(QTextEdit &box, QTextEdit &reference, const std::vector<Qt::Key> &keys)
{
    // The two widgets are compared after every key and not only at the end, so a failure points at
    // the first key that moved them apart. A failing QCOMPARE returns from this function alone;
    // callers have to look at QTest::currentTestFailed() before they go on.
    for (const Qt::Key key : keys) {
        QTest::keyClick(&box, key);
        QTest::keyClick(&reference, key);
        QCOMPARE(box.textCursor().position(), reference.textCursor().position());
        // cursorRect() is relative to the viewport, so equal rectangles also mean that both views
        // have scrolled by the same amount.
        QCOMPARE(box.cursorRect(), reference.cursorRect());
    }
}

// The same content twice: laid out by Qt's own layout and by the control's. The content is HTML,
// or RTF as the reader puts it in.
struct LayoutPair
{
    explicit LayoutPair(const QString &html)
    {
        for (QTextDocument *document : {&qt, &ours}) {
            document->setDefaultFont(QFont("DejaVu Sans", 11));
            QTextOption option = document->defaultTextOption();
            option.setTextDirection(Qt::LeftToRight);
            document->setDefaultTextOption(option);
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            document->addResource(QTextDocument::ImageResource, QUrl("picture.png"), picture);
        }
        ours.setDocumentLayout(new DocumentLayout(&ours));
        for (QTextDocument *document : {&qt, &ours}) {
            if (html.startsWith(u"{\\rtf")) {
                QTextCursor cursor(document);
                rtf::insertRtf(cursor, html.toUtf8());
            } else {
                document->setHtml(html);
            }
            document->setTextWidth(Width);
        }
    }

    QTextDocument qt;
    QTextDocument ours;
};

// Whether each of the paragraph's lines by Qt's layout starts, ends and stands where the line of
// a paragraph laid out in pieces does, the caret at its start and end as well.
bool compareLinesInPieces(const QTextBlock &block, const DocumentLayout &pieces)
{
    const QTextLayout *layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        for (const int offset : {line.textStart(), line.textStart() + line.textLength() - 1}) {
            const int position = block.position() + offset;
            const QRectF expected(layout->position().x() + line.cursorToX(offset),
                                  layout->position().y() + line.y(),
                                  1,
                                  line.height());
            const QRectF actual = pieces.caretRect(position);
            const auto [start, length] = pieces.lineAt(position);
            if (!near(actual, expected) || start != block.position() + line.textStart()
                || length != line.textLength()) {
                qWarning("line %d at %d: %d + %d %s, Qt %d + %d %s",
                         i,
                         offset,
                         start - block.position(),
                         length,
                         qPrintable(describe(actual)),
                         line.textStart(),
                         line.textLength(),
                         qPrintable(describe(expected)));
                return false;
            }
        }
    }
    return true;
}

// The documents whose layout is compared with Qt's, by block, line, hit and pixel.
void addLayoutCases()
{
    QTest::addColumn<QString>("html");
    const QString words = QString("The quick brown fox jumps over the lazy dog. ").repeated(6);
    QTest::newRow("one short paragraph") << "Hello";
    QTest::newRow("empty document") << "";
    QTest::newRow("wrapped paragraphs with spacing between")
        << "<p>" + words + "</p><p>" + words + "</p><p>short</p>";
    QTest::newRow("empty paragraphs between text") << "a<br><p></p><p></p><p>b</p>";
    QTest::newRow("centred, right and justified paragraphs")
        << "<p align=center>" + words + "</p><p align=right>" + words + "</p><p align=justify>"
               + words + "</p>";
    QTest::newRow("fonts and sizes changing within lines")
        << "<p>small <span style='font-size:24pt'>large</span> <b>bold</b> <i>italic "
           "</i><span style='font-family:DejaVu Serif; font-size:8pt'>"
               + words + "</span></p>";
    QTest::newRow("margins, indents and first-line indents")
        << "<p style='margin-left:30px; margin-right:20px; text-indent:25px'>" + words
               + "</p><p style='margin-top:40px; -qt-block-indent:2'>" + words + "</p>";
    QTest::newRow("word longer than the line") << "<p>" + QString("x").repeated(120) + " tail</p>";
    QTest::newRow("line separators and tabs") << "<p>one<br>two\tthree<br><br>four</p>";
    QTest::newRow("proportional line height") << "<p style='line-height:150%'>" + words + "</p>";
    QTest::newRow("inline pictures")
        << "<p>before <img src='picture.png'> after <img src='picture.png' width=120 "
           "height=80> "
               + words + "</p>";
    QTest::newRow("bulleted and numbered lists")
        << "<ul><li>first</li><li>" + words + "</li></ul><ol><li>one</li><li>two</li></ol>";
    QTest::newRow("paragraph backgrounds")
        << "<p style='background-color:yellow'>" + words + "</p>";

    // Paragraphs as the RTF reader makes them, in twips that are no whole pixels.
    const QString rtfWords = QString(words).replace(u'.', u' ');
    QTest::newRow("indents: start, end, hanging and indented first lines")
        << "{\\rtf1 \\li720\\ri365\\fi-360 " + rtfWords + "\\par\\pard\\li1443\\fi725 " + rtfWords
               + "\\par\\pard\\ri2000 " + rtfWords + "}";
    QTest::newRow("space before and after, collapsing between paragraphs")
        << "{\\rtf1 \\sb100\\sa50 " + rtfWords + "\\par\\pard\\sb37 one\\par\\pard\\sa203 "
               + rtfWords + "\\par\\pard\\sb100\\sbauto1 two}";
    QTest::newRow("line spacing exactly, at least and multiple")
        << "{\\rtf1 \\sl-300 " + rtfWords + "\\par\\pard\\sl-170 " + rtfWords
               + "\\par\\pard\\sl410 " + rtfWords + "\\par\\pard\\sl276\\slmult1 " + rtfWords
               + "\\par\\pard\\sl259\\slmult1 " + rtfWords + "\\par\\pard\\sl480\\slmult1 "
               + rtfWords + "}";
    QTest::newRow("tab stops left, right, centred and decimal, with leaders")
        << "{\\rtf1 \\tx1000\\tqr\\tldot\\tx4000\\tqc\\tx2500\\tqdec\\tx3500\\tb4500 "
           "a\\tab centre\\tab 12.5\\tab right\\par\\pard\\li600\\tx400\\tx1300 x\\tab y\\tab z"
           "\\par\\pard\\tqr\\tx4000 "
               + rtfWords + "\\tab end}";
    QTest::newRow("right-to-left paragraphs with indents")
        << "{\\rtf1 \\rtlpar\\li720\\ri1440\\fi360 \\u1588?\\u1604?\\u1575?\\u1605? " + rtfWords
               + "\\par\\pard\\rtlpar\\lin1000\\fi-300 \\u1588?\\u1604? " + rtfWords + "}";

    // Tables as the RTF reader makes them (collapsed one-pixel borders, padding 2, no
    // spacing) and as pasted HTML may hold them.
    const QString grid
        = "<table border=1 cellpadding=2 cellspacing=0 style='border-collapse:collapse'";
    QTest::newRow("table between paragraphs")
        << "<p>before</p>" + grid
               + "><tr><td>one</td><td>two words</td></tr><tr><td>three</td><td>four</td></tr>"
                 "</table><p>after</p>";
    QTest::newRow("table column widths fixed, percentage and free")
        << "a" + grid
               + "><tr><td width=90>fixed</td><td width=30%>percent</td><td>free "
                 "words</td></tr><tr><td>x</td><td></td><td>y</td></tr></table>b";
    QTest::newRow("table of full width with wrapped cell text")
        << "a" + grid + " width=100%><tr><td>" + words + "</td><td>short</td></tr></table>b";
    QTest::newRow("table with padding, spacing and cell borders")
        << "a<table border=1 cellpadding=4 cellspacing=3><tr><td>one</td><td>" + words
               + "</td></tr><tr><td></td><td>last</td></tr></table>b";
    QTest::newRow("table without borders")
        << "a<table border=0 cellpadding=1 cellspacing=0><tr><td>one</td><td>two</td></tr>"
           "</table>b";
    QTest::newRow("nested table")
        << "a<table border=1 cellpadding=2 cellspacing=0><tr><td>outer" + grid
               + "><tr><td>inner one</td><td>inner two</td></tr></table></td><td>" + words
               + "</td></tr></table>b";
    QTest::newRow("tables at the start and the end, empty cells")
        << grid
               + "><tr><td></td><td></td></tr><tr><td></td><td></td></tr></table><p>middle "
                 "</p>"
               + grid + "><tr><td>x</td></tr></table>";
    QTest::newRow("merged cells")
        << "a" + grid + "><tr><td colspan=2>across " + words
               + "</td></tr><tr><td>left</td><td>right</td></tr></table>b";
    QTest::newRow("cells with padding of their own, in fractions of a pixel too")
        << "a" + grid
               + "><tr><td style='padding-left:10px; padding-top:7px'>one</td><td "
                 "style='padding:1.87px'>"
               + words
               + "</td></tr><tr><td style='padding-bottom:12px'>x</td><td>y</td></tr>"
                 "</table>b";
    QTest::newRow("cells aligned to the middle and the bottom of their row")
        << "a" + grid + "><tr><td>" + words
               + "</td><td valign=middle>middle</td><td valign=bottom style='padding:5px'>"
                 "bottom<p>two</p></td></tr></table>b";
    // Paragraphs long enough to be laid out in pieces.
    const QString many = words.repeated(40);
    QTest::newRow("long paragraph") << "<p>" + many + "</p><p>after</p>";
    // Laid out whole: Latin in brackets across many lines, whose brackets the bidirectional
    // algorithm resolves by the text before the opening one.
    const QString hebrew = QString::fromUtf8("שלום עולם ומלואו, ");
    QTest::newRow("long right-to-left paragraph, Latin in brackets across lines")
        << "<p dir=rtl>" + hebrew.repeated(20) + "abc (" + words.repeated(20) + ") "
               + hebrew.repeated(20) + "</p>";
    // As the RTF reader builds them: a collapsed grid whose cells state borders of their own.
    QTest::newRow("cells' own borders: widths, colours, none, solid, double, dotted, dashed")
        << "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}a\\par"
           "\\trowd\\clbrdrt\\brdrs\\brdrw15\\clbrdrl\\brdrs\\brdrw30\\brdrcf1"
           "\\clbrdrb\\brdrdb\\brdrw60\\clbrdrr\\brdrdot\\brdrw15\\cellx2000"
           "\\clbrdrt\\brdrdash\\brdrw30\\brdrcf2\\clbrdrb\\brdrs\\brdrw5\\cellx4000"
           "\\pard\\intbl one\\cell two words\\cell\\row"
           "\\trowd\\clbrdrl\\brdrnone\\clbrdrb\\brdrs\\brdrw1\\cellx2000"
           "\\clbrdrr\\brdrs\\brdrw90\\clvertalc\\cellx4000"
           "\\pard\\intbl three\\cell four\\cell\\row\\pard b\\par}";
    QTest::newRow("tables indented, centred and to the right")
        << "{\\rtf1 a\\par\\trowd\\trleft1440\\cellx3000\\pard\\intbl indented\\cell\\row"
           "\\pard b\\par\\trowd\\trqc\\clbrdrb\\brdrs\\brdrw15\\cellx1500\\cellx2701"
           "\\pard\\intbl centred\\cell x\\cell\\row\\pard c\\par"
           "\\trowd\\trqr\\cellx2000\\pard\\intbl right\\cell\\row\\pard d\\par}";
    QTest::newRow("cells merged down with borders of their own")
        << "{\\rtf1 a\\par\\trowd\\clvmgf\\clvertalb\\clbrdrr\\brdrs\\brdrw45\\cellx1500"
           "\\clbrdrb\\brdrs\\brdrw30\\cellx3000\\pard\\intbl merged\\line down\\line "
           "three lines\\cell one\\cell\\row\\trowd\\clvmrg\\cellx1500\\clbrdrt\\brdrdb"
           "\\brdrw15\\cellx3000\\pard\\intbl\\cell two\\cell\\row\\pard b\\par}";
    QTest::newRow("cell backgrounds and paragraphs in cells")
        << "a" + grid
               + "><tr><td bgcolor=yellow><p style='margin-bottom:9px'>first</p><p "
                 "style='margin-top:3px'>second</p></td><td>other</td></tr></table>b";
}

} // namespace

class DocumentLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void geometryAgreesWithQtsLayout_data()
    {
        addLayoutCases();
        // Painted text agrees here too, but selection edges inside the inner table, which
        // stands at half a pixel, fall a pixel apart.
        const QString grid
            = "<table border=1 cellpadding=2 cellspacing=0 style='border-collapse:collapse'";
        // The control draws a page break, where Qt's layout shows none in a document without
        // pages; its paragraphs stand where Qt's stand.
        QTest::newRow("page breaks in a paragraph, between paragraphs and before one")
            << "{\\rtf1 one\\page two\\par\\page\\pard\\sb200 three\\par\\pard\\pagebb four}";
        // Long paragraphs laid out in pieces have the lines of Qt's, but Qt cuts its runs of
        // text for shaping every 4096 characters, which the pieces do not: glyphs there may
        // stand a fraction of a pixel apart.
        const QString many = QString("The quick brown fox jumps over the lazy dog. ").repeated(240);
        QTest::newRow("long paragraphs of changing fonts, sizes and a tab, justified and indented")
            << "<p align=justify style='margin-left:20px; text-indent:30px'>"
                   + QString("plain <b>bold</b> <span style='font-size:16pt'>large</span> "
                             "<i>italic words</i> ")
                         .repeated(150)
                   + "<span style='white-space:pre'>\ttab</span> " + many
                   + "</p><p style='margin-top:12px'>" + many + "</p>";
        // Here a selection's edge beside the right border, in a cell merged down and aligned to
        // the bottom, falls a pixel apart.
        QTest::newRow("cells merged down: taller than their rows, in the middle and at the bottom")
            << "a" + grid + "><tr><td rowspan=3 valign=middle>"
                   + QString("The quick brown fox jumps over the lazy dog. ").repeated(6)
                   + "</td><td>one</td><td rowspan=2 valign=bottom>two<p>lines</p></td></tr>"
                     "<tr><td>x</td></tr><tr><td>y</td><td>z</td></tr><tr><td>last</td><td>v</td>"
                     "<td>w</td></tr></table>b";
        QTest::newRow("nested table in a collapsed grid")
            << "a" + grid + "><tr><td>outer" + grid
                   + "><tr><td>inner one</td><td>inner two</td></tr></table></td><td>words in "
                     "the next cell</td></tr></table>b";
    }

    void geometryAgreesWithQtsLayout()
    {
        QFETCH(QString, html);
        LayoutPair pair(html);
        QAbstractTextDocumentLayout *qt = pair.qt.documentLayout();
        QAbstractTextDocumentLayout *ours = pair.ours.documentLayout();
        QVERIFY(qobject_cast<DocumentLayout *>(ours));
        QCOMPARE(pair.ours.blockCount(), pair.qt.blockCount());

        for (QTextBlock a = pair.qt.begin(), b = pair.ours.begin(); a.isValid();
             a = a.next(), b = b.next()) {
            const QRectF expected = qt->blockBoundingRect(a);
            const QRectF actual = ours->blockBoundingRect(b);
            QVERIFY2(near(actual, expected),
                     qPrintable(QString("block %1: %2, Qt %3")
                                    .arg(a.blockNumber())
                                    .arg(describe(actual), describe(expected))));
            if (auto *pieces = qobject_cast<DocumentLayout *>(ours); pieces->laidOutInPieces(b)) {
                QVERIFY(compareLinesInPieces(a, *pieces));
                continue;
            }
            QCOMPARE(b.layout()->lineCount(), a.layout()->lineCount());
            for (int i = 0; i < a.layout()->lineCount(); ++i) {
                const QTextLine lineA = a.layout()->lineAt(i);
                const QTextLine lineB = b.layout()->lineAt(i);
                QCOMPARE(lineB.textStart(), lineA.textStart());
                QVERIFY2(near(lineB.rect(), lineA.rect()),
                         qPrintable(QString("block %1 line %2: %3, Qt %4")
                                        .arg(a.blockNumber())
                                        .arg(i)
                                        .arg(describe(lineB.rect()), describe(lineA.rect()))));
            }
        }
        const QSizeF expectedSize = qt->documentSize();
        QCOMPARE(ours->documentSize(), expectedSize);

        // Clicks all over the page, margins and gaps included, and a little beyond it.
        for (qreal y = -10; y < expectedSize.height() + 10; y += 3) {
            for (qreal x = -10; x < Width + 10; x += 7) {
                for (const Qt::HitTestAccuracy accuracy : {Qt::FuzzyHit, Qt::ExactHit}) {
                    const int expected = qt->hitTest(QPointF(x, y), accuracy);
                    const int actual = ours->hitTest(QPointF(x, y), accuracy);
                    QVERIFY2(actual == expected,
                             qPrintable(QString("hit at (%1, %2), %3: %4, Qt %5")
                                            .arg(x)
                                            .arg(y)
                                            .arg(accuracy == Qt::ExactHit ? "exact" : "fuzzy")
                                            .arg(actual)
                                            .arg(expected)));
                }
            }
        }
    }

    void paintingAgreesWithQtsLayout_data() { addLayoutCases(); }

    // The same pixels, with a selection from the second character to the middle of the document
    // and the caret there.
    void paintingAgreesWithQtsLayout()
    {
        QFETCH(QString, html);
        LayoutPair pair(html);
        // Twenty more pixels each way make paint that strays over the right or bottom edge
        // visible. Both images take their size from Qt's layout, since images of different sizes
        // can't be equal.
        const QSize size = pair.qt.documentLayout()->documentSize().toSize() + QSize(20, 20);
        QImage expected;
        QImage actual;
        for (QTextDocument *document : {&pair.qt, &pair.ours}) {
            QTextCursor selection(document);
            // characterCount() includes the final paragraph end, so an empty document counts 1 and
            // both positions come out as 0, an empty selection. "Hello" counts 6: the anchor goes
            // to 1 and the caret to 6 / 2 = 3, which selects "el".
            selection.setPosition(qMin(1, document->characterCount() - 1));
            selection.setPosition(document->characterCount() / 2, QTextCursor::KeepAnchor);
            (document == &pair.qt ? expected : actual)
                = paintedWithSelection(*document, selection, size);
        }
        // Compares pixels without any tolerance, so a glyph shifted by a fraction of a pixel can
        // fail here though near() would let its rectangle pass.
        QCOMPARE(actual, expected);
    }

    void pageBreaksAreDrawnAsALine_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("unbroken");
        QTest::newRow("\\page in a paragraph") << "{\\rtf1 one\\page two}"
                                               << "{\\rtf1 one\\par two}";
        QTest::newRow("\\pagebb amid the space before")
            << "{\\rtf1 one\\par\\pard\\sa100\\sb400\\pagebb two}"
            << "{\\rtf1 one\\par\\pard\\sa100\\sb400 two}";
    }

    // A page break is a dashed line across the text area between the paragraphs, where Qt's
    // layout, in a document without pages, shows none; nothing else is painted otherwise.
    void pageBreaksAreDrawnAsALine()
    {
        QFETCH(QString, broken);
        QFETCH(QString, unbroken);
        LayoutPair withBreak(broken);
        LayoutPair without(unbroken);
        const QSize size = without.ours.documentLayout()->documentSize().toSize() + QSize(20, 20);
        const QImage a = paintedWithSelection(withBreak.ours, QTextCursor(&withBreak.ours), size);
        const QImage b = paintedWithSelection(without.ours, QTextCursor(&without.ours), size);
        QCOMPARE(a.size(), b.size());
        const QTextBlock second = withBreak.ours.begin().next();
        const qreal above
            = withBreak.ours.documentLayout()->blockBoundingRect(withBreak.ours.begin()).bottom();
        const qreal below = withBreak.ours.documentLayout()->blockBoundingRect(second).top();
        QList<int> rows;
        int painted = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    if (!rows.contains(y))
                        rows << y;
                    ++painted;
                }
            }
        }
        QCOMPARE(rows.size(), 1);
        QVERIFY2(rows[0] >= std::floor(above) && rows[0] <= below,
                 qPrintable(QString::number(rows[0])));
        // Dashes across the text area, 320 pixels wide.
        QVERIFY2(painted > int(Width) / 3, qPrintable(QString::number(painted)));
    }

    // An edit lays out the changed paragraph and moves the ones after it, as Qt's layout does.
    void editsKeepTheGeometryOfQtsLayout()
    {
        const QString words = QString("The quick brown fox jumps over the lazy dog. ").repeated(3);
        LayoutPair pair("<p>" + words + "</p><p>" + words + "</p><p>" + words + "</p>");
        for (QTextDocument *document : {&pair.qt, &pair.ours}) {
            // Lengthens the middle paragraph, then splits off a new one after it, so the last
            // paragraph has to move by both amounts without a change of its own.
            QTextCursor cursor(document->findBlockByNumber(1));
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertText(words);
            cursor.insertBlock();
            cursor.insertText("new paragraph");
            // Removes the seven characters from 5 up to 12 in the first paragraph, which turns
            // "The quick brown fox" into "The qown fox". This edit lies above the earlier ones, so
            // the blocks they touched must move again if a line is lost.
            cursor.setPosition(5);
            cursor.setPosition(12, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        for (QTextBlock a = pair.qt.begin(), b = pair.ours.begin(); a.isValid();
             a = a.next(), b = b.next()) {
            QVERIFY(near(pair.ours.documentLayout()->blockBoundingRect(b),
                         pair.qt.documentLayout()->blockBoundingRect(a)));
        }
        QCOMPARE(pair.ours.documentLayout()->documentSize(),
                 pair.qt.documentLayout()->documentSize());
    }

    // Edits made with the layout suspended (a null page size, as Replace All does) are laid out
    // when it resumes, and the paragraphs they did not touch keep their heights.
    void suspendedEditsAreLaidOutOnResuming()
    {
        const QString words = QString("The quick brown fox jumps over the lazy dog. ").repeated(3);
        LayoutPair pair(("<p>" + words + "</p>").repeated(40));
        for (QTextDocument *document : {&pair.qt, &pair.ours}) {
            // The text width is part of the page size, so putting this value back also brings back
            // wrapping at 320 pixels.
            const QSizeF pageSize = document->pageSize();
            document->setPageSize(QSizeF(0, 0));
            QTextCursor cursor(document);
            for (const int number : {3, 17, 30}) {
                // The block is looked up anew for each number, because the text inserted before it
                // has shifted its position. The inserted words hold no line break, so the block
                // numbers themselves stay valid.
                cursor.setPosition(document->findBlockByNumber(number).position());
                cursor.insertText(words);
            }
            document->setPageSize(pageSize);
        }
        const auto *ours = qobject_cast<DocumentLayout *>(pair.ours.documentLayout());
        // Measuring may still be going on after the page size is back. QTRY_VERIFY runs the event
        // loop while it waits, which gives the layout the idle time it needs.
        QTRY_VERIFY(ours->measuredAll());
        for (QTextBlock a = pair.qt.begin(), b = pair.ours.begin(); a.isValid();
             a = a.next(), b = b.next()) {
            QVERIFY(
                near(ours->blockBoundingRect(b), pair.qt.documentLayout()->blockBoundingRect(a)));
        }
        QCOMPARE(ours->documentSize(), pair.qt.documentLayout()->documentSize());
    }

    // A document too long to lay out at once starts with estimated heights and ends, after idle
    // time, with the geometry of Qt's layout.
    void idleTimeMeasuresLongDocuments()
    {
        const QString paragraph
            = "<p>" + QString("Words in a paragraph of some length. ").repeated(4) + "</p>";
        LayoutPair pair(paragraph.repeated(2000));
        const auto *ours = qobject_cast<DocumentLayout *>(pair.ours.documentLayout());
        // Guards the test itself: if the layout had measured all 2000 paragraphs by now, nothing
        // below would say anything about estimated heights being corrected. Should the limit for
        // laying out at once rise, the document has to grow with it.
        QVERIFY(!ours->measuredAll());
        QTRY_VERIFY_WITH_TIMEOUT(ours->measuredAll(), 20000);
        QCOMPARE(ours->documentSize(), pair.qt.documentLayout()->documentSize());
        // A block's top is the sum of the heights above it, so a few blocks are enough: a wrong
        // height anywhere shows in the last ones, and the middle one narrows down where.
        for (const int number : {0, 1, 999, 1998, 1999}) {
            QVERIFY(near(
                ours->blockBoundingRect(pair.ours.findBlockByNumber(number)),
                pair.qt.documentLayout()->blockBoundingRect(pair.qt.findBlockByNumber(number))));
        }
    }

    // Deleting at a paragraph's start, in a cell or not, lays out that paragraph or table only:
    // the paragraphs measured out of view keep no lines.
    void removalsLayOutOnlyWhatChanged()
    {
        const QString paragraph = "<p>" + QString("Words in a paragraph. ").repeated(4) + "</p>";
        LayoutPair pair(paragraph.repeated(400)
                        + "<table border=1 cellpadding=2 cellspacing=0 "
                          "style='border-collapse:collapse'><tr><td>xcell</td></tr></table>"
                        + paragraph.repeated(400));
        const auto *ours = qobject_cast<DocumentLayout *>(pair.ours.documentLayout());
        QTRY_VERIFY_WITH_TIMEOUT(ours->measuredAll(), 20000);
        // The paragraph before the last serves as a probe. It lies hundreds of paragraphs below
        // both edits, and its line count tells whether it was laid out again.
        const QTextBlock far = pair.ours.lastBlock().previous();
        // The check after the edits has meaning only if the probe starts without lines: it has
        // been measured by now, but its lines were not kept.
        QCOMPARE(far.layout()->lineCount(), 0);
        // Deletes the first letter of paragraph 100, well above the table, without joining it to
        // another paragraph.
        QTextCursor cursor(pair.ours.findBlockByNumber(100));
        cursor.deleteChar();
        // The table is the only frame in the document, and its first position lies in its first
        // cell. The cell's text "xcell" starts with a letter that is there to be deleted, which
        // leaves "cell".
        const QTextBlock cell
            = pair.ours.findBlock(pair.ours.rootFrame()->childFrames().front()->firstPosition());
        QTextCursor(cell).deleteChar();
        // Still no lines: had either edit laid out everything after it, the probe would have some
        // now.
        QCOMPARE(far.layout()->lineCount(), 0);
        QCOMPARE(cell.text(), QString("cell"));
    }

    // Paragraphs that start right to left say so in their format, so that they keep their
    // direction while the document's is left to right; the others keep the document's.
    void rightToLeftParagraphsAreMarked()
    {
        platform::RichTextBox box;
        testsupport::TemporaryWorkingDirectory directory;
        QFile file(directory.filePath("mixed.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second line opens with Hebrew letters and ends in Latin. The third opens with
        // digits, which have no strong direction, so the Arabic word after them decides that it
        // runs right to left.
        file.write(QString("Latin first\n\u05e9\u05dc\u05d5\u05dd and Latin\n1234 "
                           "\u0645\u0631\u062d\u0628\u0627\n")
                       .toUtf8());
        // Closing writes out what the file has buffered, so LoadFile finds the whole text.
        file.close();
        // The file holds plain text although the format asked for is RichText; loading has to
        // succeed all the same.
        QVERIFY(box.LoadFile(file.fileName(), platform::FileFormat::RichText));
        QTextDocument &document = *box.document();
        QCOMPARE(document.defaultTextOption().textDirection(), Qt::LeftToRight);
        // Automatic here means that the paragraph's format sets no direction, so this one follows
        // the document's left to right.
        QCOMPARE(document.findBlockByNumber(0).blockFormat().layoutDirection(),
                 Qt::LayoutDirectionAuto);
        QCOMPARE(document.findBlockByNumber(1).blockFormat().layoutDirection(), Qt::RightToLeft);
        QCOMPARE(document.findBlockByNumber(2).blockFormat().layoutDirection(), Qt::RightToLeft);
        // Looks at the option the lines are laid out with. A direction that stayed in the block
        // format alone would not change how the text is placed.
        QCOMPARE(document.findBlockByNumber(2).layout()->textOption().textDirection(),
                 Qt::RightToLeft);
    }

    void randomEditsKeepTheGeometryOfQtsLayout_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("lastRow");
        // The cell column holds an opening tag that the test puts before the contents of
        // outer-table cells. With a plain tag the columns depend on those contents, so an edit in
        // one cell can change the width of a whole column.
        for (const int seed : {1, 2, 3, 4, 5})
            QTest::addRow("columns as wide as their cells, seed %d", seed) << seed << "<td>"
                                                                           << "";
        // As in RTF: an edit lays out the rows it touches and moves the others when shown.
        const QString lastRow = "<tr><td width=90>five</td><td width=90>six</td><td "
                                "width=90>seven</td></tr>";
        // With widths given, an edit in a cell leaves the columns alone and can only change row
        // heights. The added third row gives the table something below the edited rows that has to
        // move.
        for (const int seed : {6, 7, 8})
            QTest::addRow("columns of fixed width, seed %d", seed)
                << seed << "<td width=90>" << lastRow;
    }

    // Typing, deleting, new paragraphs, rows and columns at random places, tables and nested
    // tables included: after each edit, painting, hits, block rects and document size agree with
    // a fresh layout by Qt's (its own incremental one misplaces the cells of inserted rows).
    void randomEditsKeepTheGeometryOfQtsLayout()
    {
        QFETCH(int, seed);
        QFETCH(QString, cell);
        QFETCH(QString, lastRow);
        const QString grid
            = "<table border=1 cellpadding=2 cellspacing=0 style='border-collapse:collapse'";
        const QString words = QString("The quick brown fox jumps over the lazy dog. ").repeated(2);
        // The outer table has three columns, a nested table in the last cell of its first row and
        // an empty cell at the end of its second. A one-cell table follows further down, so random
        // positions fall in cells at different depths as well as in plain paragraphs.
        LayoutPair pair(
            "<p>" + words + "</p>" + grid + "><tr>" + cell + "one</td>" + cell + "two</td>" + cell
            + "x" + grid + "><tr><td>in</td><td>ner</td></tr></table></td></tr><tr>" + cell
            + "three</td>" + cell + "four</td>" + cell + "</td></tr>" + lastRow + "</table><p>"
            + words + "</p>" + grid + "><tr>" + cell + "a</td></tr></table><p>end</p>");
        // A fixed seed makes the whole run repeatable: the step number in a failure message can be
        // reached again with the same edits before it.
        QRandomGenerator random{quint32(seed)};
        QAbstractTextDocumentLayout *qt = pair.qt.documentLayout();
        QAbstractTextDocumentLayout *ours = pair.ours.documentLayout();
        for (int step = 0; step < 400; ++step) {
            // Of the six values, 0 and 1 insert text, 2 deletes a range, 3 starts a paragraph, and
            // 4 and 5 add a row or a column. Where 4 or 5 falls outside a table, the character
            // before the caret is deleted instead.
            const int edit = random.bounded(6);
            const int position = random.bounded(pair.qt.characterCount() - 1);
            const int length = random.bounded(12);
            // The random values are drawn before the loop over the two documents. Drawn inside it,
            // each document would get a different edit and the comparison would be lost.
            const QString text = random.bounded(3) == 0 ? words : QString("word ");
            for (QTextDocument *document : {&pair.qt, &pair.ours}) {
                QTextCursor cursor(document);
                cursor.setPosition(position);
                QTextTable *table = cursor.currentTable();
                if (edit == 2) {
                    // The end is held to the last valid position. A length of 0 is possible and
                    // leaves the document unchanged.
                    cursor.setPosition(qMin(position + length, document->characterCount() - 1),
                                       QTextCursor::KeepAnchor);
                    cursor.removeSelectedText();
                } else if (edit == 3) {
                    cursor.insertBlock();
                } else if (edit == 4 && table) {
                    table->insertRows(table->cellAt(cursor).row(), 1);
                } else if (edit == 5 && table) {
                    table->insertColumns(table->cellAt(cursor).column(), 1);
                } else if (edit >= 4) {
                    cursor.deletePreviousChar();
                } else {
                    cursor.insertText(text);
                }
            }
            // Only Qt's document is marked as changed throughout. The other must get by with what
            // it learned from the edit itself, since its own incremental work is what is being
            // tested.
            pair.qt.markContentsDirty(0, pair.qt.characterCount());
            // Drawn and hit before any paragraph is asked for, so that rows an edit moved are
            // put in place by these alone.
            if (step % 20 == 0) {
                const QSize size = qt->documentSize().toSize() + QSize(20, 20);
                QCOMPARE(paintedWithSelection(pair.ours, QTextCursor(&pair.ours), size),
                         paintedWithSelection(pair.qt, QTextCursor(&pair.qt), size));
            }
            for (int k = 0; k < 30; ++k) {
                // x runs from -10 to 329, and y likewise from a little above the document to a
                // little below it. These points come from the same generator as the edits, so
                // changing their number also changes the later edits of each seed.
                const QPointF point(random.bounded(int(Width) + 20) - 10,
                                    random.bounded(int(qt->documentSize().height()) + 20) - 10);
                const int expected = qt->hitTest(point, Qt::FuzzyHit);
                QVERIFY2(ours->hitTest(point, Qt::FuzzyHit) == expected,
                         qPrintable(QString("step %1, hit at (%2, %3): %4, Qt %5")
                                        .arg(step)
                                        .arg(point.x())
                                        .arg(point.y())
                                        .arg(ours->hitTest(point, Qt::FuzzyHit))
                                        .arg(expected)));
            }
            const QString misplaced = misplacedBlock(pair.ours, pair.qt);
            QVERIFY2(misplaced.isEmpty(),
                     qPrintable(QString("step %1, %2").arg(step).arg(misplaced)));
            QCOMPARE(ours->documentSize(), qt->documentSize());
        }
    }

    // Typing, deleting, pasting and formatting at random places in long paragraphs, which are
    // laid out again only around each edit: the lines, hits and painting stay those of a fresh
    // layout by Qt's.
    void editsInLongParagraphsKeepTheLinesOfQtsLayout()
    {
        const QString words = QString("The quick brown fox jumps over the lazy dog. ");
        LayoutPair pair("<p>" + words.repeated(200) + "</p><p>short</p><p align=justify>"
                        + words.repeated(150) + "</p>");
        // Without kerning, as Qt's cuts of its runs every 4096 characters, which move with the
        // edits, then change no glyph's place.
        for (QTextDocument *document : {&pair.qt, &pair.ours}) {
            QFont font = document->defaultFont();
            font.setKerning(false);
            document->setDefaultFont(font);
        }
        QRandomGenerator random{7};
        QAbstractTextDocumentLayout *qt = pair.qt.documentLayout();
        auto *ours = qobject_cast<DocumentLayout *>(pair.ours.documentLayout());
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        for (int step = 0; step < 120; ++step) {
            const int edit = random.bounded(4);
            const int position = random.bounded(pair.qt.characterCount() - 1);
            const int length = random.bounded(1, 60);
            const QString text = edit == 0 ? QString("x") : words.repeated(random.bounded(1, 4));
            for (QTextDocument *document : {&pair.qt, &pair.ours}) {
                QTextCursor cursor(document);
                cursor.setPosition(position);
                cursor.setPosition(qMin(position + length, document->characterCount() - 1),
                                   QTextCursor::KeepAnchor);
                if (edit == 1)
                    cursor.removeSelectedText();
                else if (edit == 2)
                    cursor.mergeCharFormat(bold);
                else
                    cursor.insertText(text);
            }
            pair.qt.markContentsDirty(0, pair.qt.characterCount());
            for (QTextBlock a = pair.qt.begin(), b = pair.ours.begin(); a.isValid();
                 a = a.next(), b = b.next()) {
                QVERIFY(near(ours->blockBoundingRect(b), qt->blockBoundingRect(a)));
                if (ours->laidOutInPieces(b))
                    QVERIFY2(compareLinesInPieces(a, *ours), qPrintable(QString::number(step)));
            }
            for (int k = 0; k < 20; ++k) {
                const QPointF point(random.bounded(int(Width)),
                                    random.bounded(int(qt->documentSize().height())));
                QCOMPARE(ours->hitTest(point, Qt::FuzzyHit), qt->hitTest(point, Qt::FuzzyHit));
            }
            QCOMPARE(ours->documentSize(), qt->documentSize());
        }
        const QSize size = qt->documentSize().toSize();
        QCOMPARE(paintedWithSelection(pair.ours, QTextCursor(&pair.ours), size),
                 paintedWithSelection(pair.qt, QTextCursor(&pair.qt), size));
    }

    // A selection from one cell to another covers the rectangle of cells between them, filled
    // whole, the nested table in one of them included.
    void cellSelectionsArePaintedAsByQtsLayout()
    {
        const QString grid
            = "<table border=1 cellpadding=2 cellspacing=0 style='border-collapse:collapse'";
        LayoutPair pair("a<table border=1 cellpadding=2 cellspacing=0><tr><td>one</td><td>two "
                        "words</td><td>three</td></tr><tr>"
                        "<td>four</td><td bgcolor=yellow>five</td><td>six"
                        + grid
                        + "><tr><td>in</td></tr></table></td></tr><tr><td>seven</td><td>eight"
                          "</td><td></td></tr></table>b");
        const QSize size = pair.qt.documentLayout()->documentSize().toSize() + QSize(20, 20);
        std::vector<QImage> images;
        for (QTextDocument *document : {&pair.qt, &pair.ours}) {
            QTextTable *table = qobject_cast<QTextTable *>(document->rootFrame()->childFrames()[0]);
            // Runs from cell (0, 1) to cell (1, 2), so the selected cells are "two words",
            // "three", "five" and "six" with its nested table. "four" comes between "three" and
            // "five" in the text but lies outside the rectangle, and must stay unpainted.
            QTextCursor selection = table->cellAt(0, 1).firstCursorPosition();
            selection.setPosition(table->cellAt(1, 2).lastPosition(), QTextCursor::KeepAnchor);
            // Confirms that the cursor selects cells and not a plain stretch of text, which would
            // be painted by other rules.
            QVERIFY(selection.hasComplexSelection());
            images.push_back(paintedWithSelection(*document, selection, size));
        }
        // The images were added in loop order, Qt's first, so index 1 is the control's.
        QCOMPARE(images[1], images[0]);
    }

    // An edit in a cell lays that table out again, and one above a table moves it, with the
    // geometry of Qt's layout; the paragraphs outside the table keep theirs.
    void editsInCellsKeepTheGeometryOfQtsLayout()
    {
        const QString words = QString("The quick brown fox jumps over the lazy dog. ").repeated(2);
        LayoutPair pair(
            "<p>" + words
            + "</p><table border=1 cellpadding=2 cellspacing=0 "
              "style='border-collapse:collapse'><tr><td>one</td><td>two</td></tr><tr><td>"
              "three</td><td>four</td></tr></table><p>"
            + words + "</p>");
        for (QTextDocument *document : {&pair.qt, &pair.ours}) {
            QTextCursor cursor(document);
            // One block on from the start is the first cell, as a single paragraph stands before
            // the table.
            QTextTable *table
                = cursor.movePosition(QTextCursor::NextBlock) ? cursor.currentTable() : nullptr;
            QVERIFY(table);
            cursor = table->cellAt(0, 1).lastCursorPosition();
            cursor.insertText(" " + words);
            cursor.insertBlock();
            cursor.insertText("second paragraph in the cell");
            // At this point row 1 is still the one holding "three", which becomes "more three".
            table->cellAt(1, 0).firstCursorPosition().insertText("more ");
            // The new row goes in before row 1, so the row just edited becomes row 2 and the next
            // line writes into the new one. Swapping these steps would edit other cells.
            table->insertRows(1, 1);
            table->cellAt(1, 1).firstCursorPosition().insertText("new row");
            // Comes last, so that a table already changed by the edits above has to be moved as a
            // whole.
            QTextCursor above(document);
            above.insertText(words);
        }
        QAbstractTextDocumentLayout *qt = pair.qt.documentLayout();
        QAbstractTextDocumentLayout *ours = pair.ours.documentLayout();
        const QString misplaced = misplacedBlock(pair.ours, pair.qt);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
        QTextFrame *tableQt = pair.qt.rootFrame()->childFrames().front();
        QTextFrame *tableOurs = pair.ours.rootFrame()->childFrames().front();
        // The table's own frame is compared as well as the blocks, since its borders and padding
        // belong to no block.
        QVERIFY(near(ours->frameBoundingRect(tableOurs), qt->frameBoundingRect(tableQt)));
        QCOMPARE(ours->documentSize(), qt->documentSize());
    }

    // An edit in a cell repaints from the top of its row, though the block map counts the cell's
    // paragraphs after the table.
    void editsInCellsRepaintTheirRow()
    {
        LayoutPair pair("<table border=1><tr><td width=90>one</td></tr><tr><td width=90>two</td>"
                        "</tr><tr><td width=90>three</td></tr></table><p>after</p>");
        auto *table = qobject_cast<QTextTable *>(pair.ours.rootFrame()->childFrames().front());
        QAbstractTextDocumentLayout *ours = pair.ours.documentLayout();
        // Taken before the edit, because the edited row must be repainted from where it stood on
        // screen.
        const QRectF shown
            = ours->blockBoundingRect(pair.ours.findBlock(table->cellAt(1, 0).firstPosition()));
        // Set up after the rectangle is read, so updates caused by the first layout or by that
        // question are not counted as the edit's.
        QSignalSpy updates(ours, &QAbstractTextDocumentLayout::update);
        table->cellAt(1, 0).firstCursorPosition().insertText("x");
        QVERIFY(!updates.isEmpty());
        const QRectF repainted = updates.last().at(0).toRectF();
        // Only the top is checked. A repaint may start higher than the row, but one starting lower
        // would leave part of the cell showing old pixels.
        QVERIFY2(repainted.top() <= shown.top(),
                 qPrintable(QString("repainted from %1, the cell at %2")
                                .arg(repainted.top())
                                .arg(shown.top())));
    }

    void longTablesAreMeasuredInOrder_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("a row far down asked for") << "asked for";
        QTest::newRow("a row far down edited") << "edited";
        QTest::newRow("the whole table drawn") << "drawn";
    }

    // A long table whose columns take no width from their contents is laid out a few screens
    // deep, and its other rows measured in order later: a row far down that is asked for,
    // edited or drawn first has every row above it measured, so that it is drawn, hit and placed
    // as by Qt's layout, and so is the whole table once idle-time measuring is done.
    void longTablesAreMeasuredInOrder()
    {
        QFETCH(QString, first);
        const QString words = "The quick brown fox jumps over the lazy dog. ";
        QString rows;
        // The first cell holds from none to four copies of the sentence, by row number modulo 5,
        // so row heights vary. With equal rows, a guessed height could be right by chance and hide
        // a row that was not measured.
        for (int row = 0; row < 120; ++row)
            rows += QString("<tr><td width=90>%1</td><td width=120>%2</td></tr>")
                        .arg(words.repeated(row % 5))
                        .arg(row);
        LayoutPair pair("<p>before</p><table border=1 cellpadding=2 cellspacing=0>" + rows
                        + "</table><p>after</p>");
        auto *ours = qobject_cast<DocumentLayout *>(pair.ours.documentLayout());
        QAbstractTextDocumentLayout *qt = pair.qt.documentLayout();
        // The table has to be unfinished at this point; otherwise all three ways of reaching row
        // 100 would find it measured already.
        QVERIFY(!ours->measuredAll());
        // Finds the table anew on each call, for either document. Row 100 of 120 is far below what
        // is laid out at first and still has rows after it.
        const auto cellOf = [](QTextDocument &document) {
            auto *table = qobject_cast<QTextTable *>(document.rootFrame()->childFrames().front());
            return table->cellAt(100, 1);
        };
        // The first access decides what is tested, so nothing may ask about the far row before
        // this choice. The row named "asked for" takes neither branch, and the blockBoundingRect
        // call below is its first access.
        if (first == "drawn") {
            const QRect whole(QPoint(), qt->documentSize().toSize());
            QCOMPARE(paintedWithSelection(pair.ours, QTextCursor(&pair.ours), whole),
                     paintedWithSelection(pair.qt, QTextCursor(&pair.qt), whole));
        } else if (first == "edited") {
            for (QTextDocument *document : {&pair.qt, &pair.ours})
                cellOf(*document).firstCursorPosition().insertText(words.repeated(3));
            // Gives Qt's side a complete new layout after the edit, as the random edits test does,
            // so the expected geometry does not rest on its incremental one.
            pair.qt.markContentsDirty(0, pair.qt.characterCount());
        }
        const QRectF expected
            = qt->blockBoundingRect(pair.qt.findBlock(cellOf(pair.qt).firstPosition()));
        const QRectF placed
            = ours->blockBoundingRect(pair.ours.findBlock(cellOf(pair.ours).firstPosition()));
        QVERIFY2(near(placed, expected),
                 qPrintable(describe(placed) + ", Qt " + describe(expected)));
        // Rounds outwards to whole pixels, then takes in 10 more at the sides and 100 above and
        // below, so parts of neighbouring rows are compared too.
        const QRect around = expected.toAlignedRect().adjusted(-10, -100, 10, 100);
        QCOMPARE(paintedWithSelection(pair.ours, QTextCursor(&pair.ours), around),
                 paintedWithSelection(pair.qt, QTextCursor(&pair.qt), around));
        QCOMPARE(ours->hitTest(expected.center(), Qt::FuzzyHit),
                 qt->hitTest(expected.center(), Qt::FuzzyHit));

        // The rows below row 100 may still be waiting to be measured, and the document size
        // depends on them.
        QTRY_VERIFY(ours->measuredAll());
        QCOMPARE(ours->documentSize(), qt->documentSize());
        const QString misplaced = misplacedBlock(pair.ours, pair.qt);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
    }

    // Tables whose properties the control's layout mirrors stay on it; a document holding one it
    // does not (a cell's grooved border) goes to Qt's layout, and comes back once that is gone.
    void unplaceableTablesAreLaidOutByQtsLayout()
    {
        platform::RichTextBox box;
        box.setText("before");
        const auto ownLayout = [&] {
            return qobject_cast<DocumentLayout *>(box.document()->documentLayout()) != nullptr;
        };
        QVERIFY(ownLayout());
        QTextTable *table = box.textCursor().insertTable(3, 3);
        // The control chooses its layout in a queued call after the edit.
        QCoreApplication::sendPostedEvents();
        QVERIFY(ownLayout());
        // A merge down stays; away from the caret, the border alone takes the document to Qt's
        // layout.
        table->mergeCells(1, 1, 2, 1);
        QCoreApplication::sendPostedEvents();
        QVERIFY(ownLayout());
        QTextTableCellFormat grooved;
        grooved.setTopBorderStyle(QTextFrameFormat::BorderStyle_Groove);
        table->cellAt(2, 2).setFormat(grooved);
        QTRY_VERIFY(!ownLayout());
        box.textCursor().insertText("x");
        const QTextBlock cell = box.document()->findBlock(box.textCursor().position());
        QVERIFY(box.document()->documentLayout()->blockBoundingRect(cell).width() > 0);
        box.setText("after");
        QTRY_VERIFY(ownLayout());
        QCOMPARE(box.Text(), QString("after"));
    }

    void tablesReadFromFilesAgreeWithQtsLayout_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *name : {"hand-written/structure-notes-and-arabic.rtf",
                                 "libreoffice/structure.rtf",
                                 "libreoffice/rich-structure.rtf",
                                 "libreoffice/one-page-report.rtf",
                                 "libreoffice/merged-and-shaded-table.rtf",
                                 "abiword/structure.rtf",
                                 "pandoc/structure.rtf"})
            QTest::newRow(name) << QStringLiteral(OSTREL_TEST_FIXTURES "/rtf/") + name;
    }

    // The tables the RTF reader builds, nested ones and merged cells included, stay on the
    // control's layout and are placed as Qt's layout places them.
    void tablesReadFromFilesAgreeWithQtsLayout()
    {
        QFETCH(QString, file);
        platform::RichTextBox box;
        box.resize(500, 400);
        QVERIFY(box.LoadFile(file, platform::FileFormat::RichText));
        QCoreApplication::sendPostedEvents();
        QTextDocument &document = *box.document();
        QVERIFY(!document.rootFrame()->childFrames().isEmpty());
        QAbstractTextDocumentLayout *ours = document.documentLayout();
        QVERIFY(qobject_cast<DocumentLayout *>(ours));
        std::unique_ptr<QTextDocument> reference(document.clone());
        reference->setDefaultTextOption(document.defaultTextOption());
        reference->setTextWidth(document.textWidth());
        QAbstractTextDocumentLayout *qt = reference->documentLayout();
        const QString misplaced = misplacedBlock(document, *reference);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
        QCOMPARE(ours->documentSize(), qt->documentSize());
    }

    // In and between cells the caret moves as in a QTextEdit on Qt's layout.
    void caretMovesThroughTablesAsWithQtsLayout()
    {
        platform::RichTextBox box;
        QTextEdit reference;
        const QString html
            = "<p>first line</p><table border=1 cellpadding=2 cellspacing=0 "
              "style='border-collapse:collapse'><tr><td>one</td><td>two words that wrap "
              "around</td></tr><tr><td>three</td><td>four</td></tr></table><p>last line</p>";
        // The wrap width of 150 is half the widget's, narrow enough for the longer cell to take
        // several lines, so the down and up keys move within a cell as well as between rows.
        showAlike(box, reference, {300, 300}, 150, [&](QTextEdit &edit) { edit.setHtml(html); });
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(qobject_cast<DocumentLayout *>(box.document()->documentLayout()));
        const std::vector<Qt::Key> keys = {Qt::Key_Down,
                                           Qt::Key_Right,
                                           Qt::Key_Down,
                                           Qt::Key_Down,
                                           Qt::Key_End,
                                           Qt::Key_Up,
                                           Qt::Key_Up,
                                           Qt::Key_Right,
                                           Qt::Key_Down,
                                           Qt::Key_Down,
                                           Qt::Key_Down,
                                           Qt::Key_Home};
        walkAlike(box, reference, keys);
        // The walk reports a failure but can't stop this function. Going on with carets already
        // apart would only add failures that follow from the first.
        if (QTest::currentTestFailed())
            return;
        // The points are in viewport coordinates and lie in the region of the table, so this
        // compares mouse positions in cells after the keys have compared the caret.
        for (const QPoint point : {QPoint(20, 40), QPoint(120, 45), QPoint(60, 70)}) {
            QCOMPARE(box.cursorForPosition(point).position(),
                     reference.cursorForPosition(point).position());
        }
    }

    // A word in a cell narrower than one of its letters is broken after each letter, as Qt's
    // layout breaks it, not laid out whole across the cells beside it.
    void wordsInCellsNarrowerThanALetterBreakAsWithQtsLayout()
    {
        LayoutPair pair("a<table border=1 cellpadding=2 cellspacing=0><tr><td width=6>WWWW</td>"
                        "<td width=60>next</td></tr></table>b");
        const auto cellLines = [](QTextDocument &document) {
            auto *table = qobject_cast<QTextTable *>(document.rootFrame()->childFrames().front());
            const QTextBlock block = table->cellAt(0, 0).firstCursorPosition().block();
            // Qt's layout lays out what is asked for.
            document.documentLayout()->blockBoundingRect(block);
            return block.layout()->lineCount();
        };
        QCOMPARE(cellLines(pair.ours), cellLines(pair.qt));
        QCOMPARE(cellLines(pair.ours), 4);
    }

    void cellTextStaysInItsCell_data()
    {
        QTest::addColumn<QString>("widths");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("text");
        // Twips of each column's right edge, as RTF gives them; the marked cell's text as RTF.
        QTest::newRow("a large letter partly in its column")
            << "300 1500" << 2 << 0 << "{\\fs48 W}";
        QTest::newRow("a word in a middle column narrower than its letters")
            << "1000 1200 2500" << 3 << 1 << "{\\fs40 WWW}";
    }

    // What a cell holds is painted within the cell: the pixels that its text changes stop short
    // of the next cell, so nothing is drawn over the cells beside it.
    void cellTextStaysInItsCell()
    {
        QFETCH(QString, widths);
        QFETCH(int, columns);
        QFETCH(int, marked);
        QFETCH(QString, text);
        const QStringList steps = widths.split(' ');
        QString row = "\\trowd";
        int right = 0;
        for (int column = 0; column < columns; ++column) {
            right = steps.size() > 1 ? steps.value(column).toInt() : right + steps.front().toInt();
            row += QString("\\cellx%1").arg(right);
        }
        const auto documentWith = [&](const QString &markedText) {
            QString cells;
            for (int column = 0; column < columns; ++column)
                cells += QString("\\pard\\intbl %1\\cell ")
                             .arg(column == marked ? markedText : QString("c%1").arg(column));
            return "{\\rtf1\\ansi{\\colortbl;\\red255\\green255\\blue255;}before\\par " + row
                   + cells + "\\row\\pard after\\par}";
        };
        platform::RichTextBox with;
        platform::RichTextBox without;
        for (platform::RichTextBox *box : {&with, &without}) {
            box->resize(500, 300);
            // The same text in white on white, so that the rows are as tall.
            box->setTextRTF(documentWith(box == &with ? text : "{\\cf1 " + text + "}"));
        }
        QCoreApplication::sendPostedEvents();
        QVERIFY(qobject_cast<DocumentLayout *>(with.document()->documentLayout()));
        auto *table
            = qobject_cast<QTextTable *>(with.document()->rootFrame()->childFrames().front());
        // The next cell's text starts past its padding and the border between them.
        const QRectF next = with.document()->documentLayout()->blockBoundingRect(
            table->cellAt(0, marked + 1).firstCursorPosition().block());
        const QRect area(
            QPoint(), with.document()->documentLayout()->documentSize().toSize() + QSize(20, 20));
        const QImage painted
            = paintedWithSelection(*with.document(), QTextCursor(with.document()), area);
        const QImage empty
            = paintedWithSelection(*without.document(), QTextCursor(without.document()), area);
        QRect changed;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                if (painted.pixel(x, y) != empty.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!changed.isNull());
        QVERIFY2(changed.right() < next.left() - 2,
                 qPrintable("painted " + describe(changed) + " up to the next cell at "
                            + QString::number(next.left())));
    }

    // The caret walks through the text with the arrow keys and page keys as in a QTextEdit with
    // Qt's own layout, and the view follows it the same way.
    void caretMovesAsWithQtsLayout()
    {
        platform::RichTextBox box;
        QTextEdit reference;
        // Page keys move by the height of the viewport, and a visible scroll bar takes room from
        // it, so whether the bars show affects what the two widgets can agree on.
        reference.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        reference.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Four paragraphs: a wrapped one, a short one, an empty one and a last one of 1140
        // characters, longer than the 200-pixel view. The caret crosses lines too short for the
        // column it came from, and the page keys have text to scroll through.
        const QString text = QString("The quick brown fox jumps over the lazy dog. ").repeated(9)
                             + "\nshort\n\n"
                             + QString("Another line of words to wrap around. ").repeated(30);
        showAlike(
            box, reference, {400, 200}, 300, [&](QTextEdit &edit) { edit.setPlainText(text); });
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const std::vector<Qt::Key> keys = {Qt::Key_Down,
                                           Qt::Key_Down,
                                           Qt::Key_End,
                                           Qt::Key_Down,
                                           Qt::Key_Down,
                                           Qt::Key_Down,
                                           Qt::Key_PageDown,
                                           Qt::Key_Up,
                                           Qt::Key_Home,
                                           Qt::Key_PageDown,
                                           Qt::Key_PageDown,
                                           Qt::Key_PageUp,
                                           Qt::Key_Up};
        walkAlike(box, reference, keys);
        if (QTest::currentTestFailed())
            return;
        // Jumps to the end of the text, which scrolls both views to the bottom. The point tested
        // next is in viewport coordinates, so it checks positions in a scrolled view.
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&reference, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(box.cursorRect(), reference.cursorRect());
        QCOMPARE(box.cursorForPosition(QPoint(100, 50)).position(),
                 reference.cursorForPosition(QPoint(100, 50)).position());
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included here, after the class.
QTEST_MAIN(DocumentLayoutTest)
#include "document_layout_test.moc"
