// A document read in slices, stopped at every chance, is read as it is read whole: with its
// tables, lists, notes, sections and pictures, and in a paragraph of many runs, which a slice
// ends inside.
#include "rtf/rich_text_document.h"
#include "rtf/rtf_writer.h"
#include "support/test_support.h"

#include <QFile>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Far more runs than a slice stops between inside one paragraph.
void appendParagraphOfManyRuns(QTextDocument &document)
{
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int run = 0; run < 2000; ++run)
        cursor.insertText(QString("run %1 ").arg(run), run % 2 ? bold : QTextCharFormat());
}

} // namespace

class RichTextReadingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void readInSlicesAsWhole_data()
    {
        QTest::addColumn<QString>("fixture");
        for (const QString &fixture : testsupport::rtfFixtures())
            QTest::newRow(qPrintable(fixture))
                << QStringLiteral(OSTREL_TEST_FIXTURES "/rtf/") + fixture;
    }

    void readInSlicesAsWhole()
    {
        QFETCH(QString, fixture);
        QTextDocument document;
        QTextCursor cursor(&document);
        rtf::insertRtf(cursor, testsupport::fileContents(fixture));
        appendParagraphOfManyRuns(document);

        rtf::RichTextReading reading(document);
        int slices = 1;
        while (!reading.readFor(std::chrono::milliseconds(0)))
            ++slices;
        QVERIFY(slices > 8);
        QCOMPARE(rtf::writeRtf(reading.take()), rtf::writeRtf(rtf::richTextOf(document)));
    }
};

QTEST_MAIN(RichTextReadingTest)
#include "rich_text_reading_test.moc"
