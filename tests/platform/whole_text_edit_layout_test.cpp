#include "platform/control/rich_text_box.h"
#include "support/test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>

using platform::RichTextBox;

namespace {

int documentHeight(const RichTextBox &box)
{
    return box.document()->documentLayout()->documentSize().toSize().height();
}

// Many screens of paragraphs in a font larger than the document's, of more characters than a
// change is laid out at once for: estimated from their lengths, their heights would be far off.
QString paragraphs()
{
    QString text = "{\\rtf1\\ansi ";
    for (int i = 0; i < 3000; ++i)
        text += QString("\\pard\\fs%1 Paragraph %2 ").arg(i % 5 == 0 ? 16 : 40).arg(i)
                + QString("of words that wrap ").repeated(i % 9) + "\\par ";
    return text + "}";
}

} // namespace

// A command over the whole text leaves the lines out of view to idle time, so what the view and
// the scroll bar show at once must come from the heights measured before, not from estimates that
// move them.
class WholeTextEditLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void heightsKeptUntilMeasured_data()
    {
        QTest::addColumn<std::function<void(RichTextBox &)>>("command");
        const auto colourAll = [](RichTextBox &box) {
            box.selectAll();
            box.setSelColor(0x0000ff);
        };
        QTest::newRow("colour over the whole text") << std::function(colourAll);
        QTest::newRow("its undo") << std::function([colourAll](RichTextBox &box) {
            colourAll(box);
            QTRY_VERIFY(box.layoutSettled());
            box.undo();
        });
        QTest::newRow("its redo") << std::function([colourAll](RichTextBox &box) {
            colourAll(box);
            box.undo();
            QTRY_VERIFY(box.layoutSettled());
            box.redo();
        });
    }

    void heightsKeptUntilMeasured()
    {
        QFETCH(std::function<void(RichTextBox &)>, command);
        RichTextBox box;
        box.resize(500, 300);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setTextRTF(paragraphs());
        QTRY_VERIFY_WITH_TIMEOUT(box.layoutSettled(), 20000);
        const int height = documentHeight(box);
        const int maximum = box.verticalScrollBar()->maximum();

        command(box);
        QCOMPARE(documentHeight(box), height);
        QTRY_VERIFY_WITH_TIMEOUT(box.layoutSettled(), 20000);
        // A colour moves no line: measured again, every height is what it was.
        QCOMPARE(documentHeight(box), height);
        QCOMPARE(box.verticalScrollBar()->maximum(), maximum);
    }
};

QTEST_MAIN(WholeTextEditLayoutTest)
#include "whole_text_edit_layout_test.moc"
