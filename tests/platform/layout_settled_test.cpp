#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"
#include "support/test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

using platform::RichTextBox;

namespace {

QString paragraphsFarFromTheEstimate(int count)
{
    const QString paragraph = "\\pard\\fs%1 A paragraph of words that wrap in the view. \\par ";
    QString text;
    for (int i = 0; i < count; ++i)
        text += paragraph.arg(i % 5 == 0 ? 16 : 40);
    return text;
}

bool rangeHoldsDocument(const RichTextBox &box)
{
    const int height = box.document()->documentLayout()->documentSize().toSize().height();
    return box.verticalScrollBar()->maximum() == qMax(0, height - box.viewport()->height());
}

} // namespace

// What a benchmark or a test waits for after an edit: once the control says its layout has
// settled, nothing is left queued, so the view already holds the document as it is measured.
class LayoutSettledTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void settledMeansMeasuredAndShown_data()
    {
        QTest::addColumn<QString>("rtf");
        const QString text = paragraphsFarFromTheEstimate(8000);
        QTest::newRow("8000 paragraphs, heights far from the estimate")
            << "{\\rtf1\\ansi " + text + "}";
        QTest::newRow("a table amid them")
            << "{\\rtf1\\ansi " + text
                   + "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row " + text
                   + "}";
    }

    void settledMeansMeasuredAndShown()
    {
        QFETCH(QString, rtf);
        RichTextBox box;
        box.resize(500, 300);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setTextRTF(rtf);
        const auto *layout
            = qobject_cast<const platform::DocumentLayout *>(box.document()->documentLayout());
        QVERIFY(layout);
        QVERIFY(!box.layoutSettled());
        QTRY_VERIFY_WITH_TIMEOUT(box.layoutSettled(), 20000);
        QVERIFY(layout->measuredAll());
        QVERIFY(rangeHoldsDocument(box));

        // An edit in view is measured at once; the new size reaches the view a moment later.
        box.setSelStart(0);
        box.setSelText("A new first paragraph.\n");
        QVERIFY(!box.layoutSettled());
        QTRY_VERIFY(box.layoutSettled());
        QVERIFY(rangeHoldsDocument(box));
    }

    // A load that turns the event loop between its parts leaves the measuring to its end, which
    // then goes on.
    void settledAfterALoadInParts()
    {
        const testsupport::TemporaryWorkingDirectory workingDirectory;
        QFile file("paragraphs.rtf");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("{\\rtf1\\ansi " + paragraphsFarFromTheEstimate(40000) + "}").toLatin1());
        file.close();
        RichTextBox box;
        box.resize(500, 300);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(box.LoadFile(file.fileName(), platform::FileFormat::RichText));
        QTRY_VERIFY_WITH_TIMEOUT(box.layoutSettled(), 20000);
        QVERIFY(rangeHoldsDocument(box));
    }
};

QTEST_MAIN(LayoutSettledTest)
#include "layout_settled_test.moc"
