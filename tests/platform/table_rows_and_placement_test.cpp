#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"
#include "support/test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <memory>

namespace {

QTextFrame *firstTable(QTextDocument &document)
{
    const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
    return frames.isEmpty() ? nullptr : frames.front();
}

// The document as its layout paints it on white, from the top left to `corner`.
QImage painted(QTextDocument &document, const QPoint &corner)
{
    QImage image(QSize(corner.x() + 1, corner.y() + 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = image.rect();
    document.documentLayout()->draw(&painter, context);
    painter.end();
    return image;
}

// Whether the document's layout, painting all of it, paints nothing but white in the area.
bool paintsWhite(QTextDocument &document, const QRect &area)
{
    const QImage image = painted(document, area.bottomRight());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
        }
    }
    return true;
}

} // namespace

// What Qt's layout does not know of a table read from a file, the control's layout shows: the
// rows' stated heights; and it places indented and aligned tables as Qt's layout places them.
class TableRowsAndPlacementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void statedRowHeightsTakeEffect_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        // The row's height between the grid's lines; none: as Qt's layout has it.
        QTest::addColumn<qreal>("height");
        const QByteArray row = "{\\rtf1\\trowd";
        const QByteArray lines
            = "\\cellx3000\\pard\\intbl one\\line two\\line three\\cell\\row\\pard\\par}";
        QTest::newRow("at least 600 twips, above what the text needs")
            << row + "\\trrh600\\cellx3000\\pard\\intbl one\\cell\\row\\pard\\par}" << 40.0;
        QTest::newRow("exactly 300 twips, below what three lines need")
            << row + "\\trrh-300" + lines << 20.0;
        QTest::newRow("at least 150 twips, below what three lines need")
            << row + "\\trrh150" + lines << -1.0;
        QTest::newRow("none stated") << row + "\\trrh0" + lines << -1.0;
    }

    void statedRowHeightsTakeEffect()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(qreal, height);
        platform::RichTextBox box;
        box.resize(500, 400);
        box.setTextRTF(QString::fromLatin1(rtf));
        QCoreApplication::sendPostedEvents();
        QTextDocument &document = *box.document();
        QAbstractTextDocumentLayout *ours = document.documentLayout();
        QVERIFY(qobject_cast<platform::DocumentLayout *>(ours));
        QTextFrame *table = firstTable(document);
        QVERIFY(table);
        // Qt's grid of one-pixel lines: its outer line and the table's border above and below.
        const QRectF frame = ours->frameBoundingRect(table);
        if (height < 0) {
            std::unique_ptr<QTextDocument> reference(document.clone());
            reference->setTextWidth(document.textWidth());
            QTextFrame *qtTable = firstTable(*reference);
            QCOMPARE(frame, reference->documentLayout()->frameBoundingRect(qtTable));
            return;
        }
        QCOMPARE(frame.height() - 4, height);
        // What an exact height leaves out of the row is not drawn below it.
        const QRect below(int(frame.left()), int(frame.bottom()) + 1, int(frame.width()), 40);
        QVERIFY(paintsWhite(document, below));
    }

    // The file's width of a double border is each line's: Qt's layout draws two lines that wide.
    void doubleBordersAreTwoLines()
    {
        platform::RichTextBox box;
        box.resize(500, 400);
        box.setTextRTF("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\trowd\\clbrdrt\\brdrdb"
                       "\\brdrw30\\brdrcf1\\cellx3000\\pard\\intbl x\\cell\\row\\pard\\par}");
        QCoreApplication::sendPostedEvents();
        QTextDocument &document = *box.document();
        QVERIFY(qobject_cast<platform::DocumentLayout *>(document.documentLayout()));
        const QRectF frame = document.documentLayout()->frameBoundingRect(firstTable(document));
        const QImage image = painted(document, frame.toAlignedRect().bottomRight());
        // Down the middle of the cell, to its text: the runs of blue.
        int runs = 0;
        bool inRun = false;
        const int x = int(frame.center().x());
        for (int y = 0; y < int(frame.top()) + 12; ++y) {
            const QColor colour = image.pixelColor(x, y);
            const bool blue = colour.blue() > 128 && colour.red() < 128;
            runs += blue && !inRun ? 1 : 0;
            inRun = blue;
        }
        QCOMPARE(runs, 2);
    }

    // A hairline between two cells shows in its colour, a pixel wide, over the grey grid, and is
    // written back a hairline.
    void hairlinesShowOverTheGrid()
    {
        platform::RichTextBox box;
        box.resize(500, 400);
        box.setTextRTF("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\clbrdrr\\brdrhair"
                       "\\brdrw1\\brdrcf1\\cellx1500\\cellx3000\\pard\\intbl x\\cell y\\cell\\row"
                       "\\pard\\par}");
        QCoreApplication::sendPostedEvents();
        QTextDocument &document = *box.document();
        QVERIFY(qobject_cast<platform::DocumentLayout *>(document.documentLayout()));
        const QRectF frame = document.documentLayout()->frameBoundingRect(firstTable(document));
        const QImage image = painted(document, frame.toAlignedRect().bottomRight());
        const int y = int(frame.center().y());
        bool red = false;
        for (int x = 0; x < image.width(); ++x)
            red = red || image.pixel(x, y) == qRgb(255, 0, 0);
        QVERIFY(red);
        QVERIFY(box.TextRTF().contains("\\brdrw1\\"));
    }

    // The fixture's tables: one indented an inch, one centred, one at the right.
    void indentedAndAlignedTablesStandAsOnQtsLayout()
    {
        platform::RichTextBox box;
        box.resize(700, 600);
        QVERIFY(
            box.LoadFile(QStringLiteral(OSTREL_TEST_FIXTURES
                                        "/rtf/libreoffice/bordered-indented-centred-tables.rtf"),
                         platform::FileFormat::RichText));
        QCoreApplication::sendPostedEvents();
        QTextDocument &document = *box.document();
        QAbstractTextDocumentLayout *ours = document.documentLayout();
        QVERIFY(qobject_cast<platform::DocumentLayout *>(ours));
        std::unique_ptr<QTextDocument> reference(document.clone());
        reference->setDefaultTextOption(document.defaultTextOption());
        reference->setTextWidth(document.textWidth());
        QAbstractTextDocumentLayout *qt = reference->documentLayout();

        const QList<QTextFrame *> tables = document.rootFrame()->childFrames();
        const QList<QTextFrame *> qtTables = reference->rootFrame()->childFrames();
        QCOMPARE(tables.size(), 3);
        QCOMPARE(qtTables.size(), tables.size());
        // 1440 twips in from the margin; the others centred and at the right, as on Qt's layout.
        QVERIFY(ours->frameBoundingRect(tables[0]).left() > document.documentMargin() + 96);
        for (qsizetype i = 0; i < tables.size(); ++i) {
            const QRectF own = ours->frameBoundingRect(tables[i]);
            const QRectF expected = qt->frameBoundingRect(qtTables[i]);
            QCOMPARE(own.left(), expected.left());
            QCOMPARE(own.width(), expected.width());
        }
        // Across, every paragraph stands where it stands on Qt's layout; down, the first table's
        // rows are as high as the file states.
        for (QTextBlock a = reference->begin(), b = document.begin(); a.isValid();
             a = a.next(), b = b.next()) {
            QCOMPARE(ours->blockBoundingRect(b).left(), qt->blockBoundingRect(a).left());
            QCOMPARE(ours->blockBoundingRect(b).width(), qt->blockBoundingRect(a).width());
        }
        const QTextTable *first = qobject_cast<QTextTable *>(tables[0]);
        const qreal rowTop
            = ours->blockBoundingRect(document.findBlock(first->cellAt(0, 0).firstPosition()))
                  .top();
        const qreal nextRowTop
            = ours->blockBoundingRect(document.findBlock(first->cellAt(1, 0).firstPosition()))
                  .top();
        // An inch, give or take the difference of the two rows' top padding.
        QVERIFY2(qAbs(nextRowTop - rowTop - 96) < 3,
                 qPrintable(QString::number(nextRowTop - rowTop)));
    }
};

QTEST_MAIN(TableRowsAndPlacementTest)
#include "table_rows_and_placement_test.moc"
