#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"
#include "support/test_support.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

using platform::DocumentLayout;
using platform::RichTextBox;

namespace {

// One paragraph of many screens of the same word: each line holds as many of them, so a word
// typed or removed at a line's start moves every line start after it by a word, and no line
// starts where one did before.
const QString paragraph = QString("word ").repeated(40000);

DocumentLayout *layoutOf(RichTextBox &box)
{
    return qobject_cast<DocumentLayout *>(box.document()->documentLayout());
}

} // namespace

class LongParagraphEditTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void linesThatDoNotMeetAgain_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("removed");
        QTest::newRow("a word typed at a line's start") << "word " << 0;
        QTest::newRow("a word removed at a line's start") << QString() << 5;
    }

    // An edit in a measured long paragraph whose lines do not meet the earlier ones again lays
    // out a few pieces at once and leaves the rest to idle time, which gives the paragraph the
    // height it has laid out whole.
    void linesThatDoNotMeetAgain()
    {
        QFETCH(QString, typed);
        QFETCH(int, removed);
        RichTextBox box;
        box.resize(500, 300);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setPlainText(paragraph);
        DocumentLayout *layout = layoutOf(box);
        QVERIFY(layout->laidOutInPieces(box.document()->firstBlock()));
        QTRY_VERIFY(layout->settled());

        const int lineStart = layout->lineAt(int(paragraph.size() / 2)).first;
        QTextCursor cursor(box.document());
        cursor.setPosition(lineStart);
        cursor.setPosition(lineStart + removed, QTextCursor::KeepAnchor);
        cursor.insertText(typed);
        QVERIFY(!layout->measuredAll());
        QTRY_VERIFY(layout->settled());

        RichTextBox whole;
        whole.resize(box.size());
        whole.show();
        QVERIFY(QTest::qWaitForWindowExposed(&whole));
        whole.setPlainText(box.toPlainText());
        QTRY_VERIFY(layoutOf(whole)->settled());
        QCOMPARE(layout->documentSize(), layoutOf(whole)->documentSize());
    }
};

QTEST_MAIN(LongParagraphEditTest)
#include "long_paragraph_edit_test.moc"
