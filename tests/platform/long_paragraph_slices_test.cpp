#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"
#include "support/test_support.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

using platform::DocumentLayout;
using platform::RichTextBox;

namespace {

// Many screens of one paragraph, laid out in pieces.
const QString paragraph = QString("The quick brown fox jumps over the lazy dog. ").repeated(4000);

} // namespace

class LongParagraphSlicesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void partOfTheParagraph_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("typed");
        // How many characters before the caret are selected when typing starts.
        QTest::addColumn<int>("selected");
        QTest::newRow("near its start") << 0.01 << QString() << 0;
        QTest::newRow("in its middle") << 0.5 << QString() << 0;
        QTest::newRow("at its end") << 1.0 << QString() << 0;
        QTest::newRow("typed in before, near its start") << 0.01 << "typed words " << 0;
        QTest::newRow("typed in before, in its middle") << 0.5 << "typed words " << 0;
        QTest::newRow("typed over a selection before, in its middle")
            << 0.5 << "typed words " << 300;
        QTest::newRow("a selection removed before, in its middle") << 0.5 << "\b" << 300;
    }

    // A long paragraph put in at once is laid out as far as it is shown and measured at idle
    // time; meanwhile, also after typing, the caret's place and the position at a point farther
    // on are those of the paragraph laid out whole.
    void partOfTheParagraph()
    {
        QFETCH(double, share);
        QFETCH(QString, typed);
        QFETCH(int, selected);
        RichTextBox box;
        box.resize(500, 300);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setPlainText(paragraph);
        auto *layout = qobject_cast<DocumentLayout *>(box.document()->documentLayout());
        QVERIFY(layout->laidOutInPieces(box.document()->firstBlock()));
        QVERIFY(!layout->measuredAll());
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(int(paragraph.size() / 3) - selected);
        cursor.setPosition(int(paragraph.size() / 3), QTextCursor::KeepAnchor);
        box.setTextCursor(cursor);
        if (typed == "\b")
            QTest::keyClick(&box, Qt::Key_Backspace);
        else
            QTest::keyClicks(&box, typed);
        QVERIFY(!layout->measuredAll());
        const int position = int(paragraph.size() * share);
        const QRectF caret = layout->caretRect(position);
        const int hit = layout->hitTest(caret.center(), Qt::FuzzyHit);
        QTRY_VERIFY(layout->settled());
        QCOMPARE(layout->caretRect(position), caret);
        QCOMPARE(layout->hitTest(caret.center(), Qt::FuzzyHit), hit);
        QCOMPARE(hit, position);
    }
};

QTEST_MAIN(LongParagraphSlicesTest)
#include "long_paragraph_slices_test.moc"
