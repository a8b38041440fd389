// Hidden text (a file's \v) is kept and written but takes no room and is not drawn, selected or
// not, and what is typed beside it is seen.
#include "platform/control/rich_text_box.h"
#include "rtf/rtf_reader.h"
#include "support/test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using platform::RichTextBox;

namespace {

const QByteArray header = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}";

// The document drawn by its layout, with the whole text selected or not, and no caret.
QImage drawn(RichTextBox &box, bool selectAll)
{
    box.resize(400, 300);
    QTextDocument &document = *box.document();
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = -1;
    if (selectAll) {
        QTextCursor all(&document);
        all.select(QTextCursor::Document);
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = all;
        selection.format.setBackground(Qt::darkBlue);
        selection.format.setForeground(Qt::white);
        context.selections.append(selection);
    }
    document.documentLayout()->draw(&painter, context);
    return image;
}

// The text of the document's hidden runs, as a file written from it reads.
QString hiddenText(const RichTextBox &box)
{
    const rtf::RichText text = rtf::readRtf(box.TextRTF().toLatin1());
    QString hidden;
    qsizetype position = 0;
    for (const rtf::TextRun &run : text.runs) {
        if (text.formats[size_t(run.format)].hidden)
            hidden += text.text.mid(position, run.length) + u'|';
        position += run.length;
    }
    return hidden;
}

} // namespace

class HiddenTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void drawnAsIfAbsent_data()
    {
        QTest::addColumn<QByteArray>("withHidden");
        QTest::addColumn<QByteArray>("without");
        QTest::addColumn<bool>("selected");

        for (const bool selected : {false, true}) {
            const char *state = selected ? ", selected" : "";
            QTest::addRow("a[ hidden words ]b%s", state)
                << QByteArray("a{\\v  hidden words }b\\par second") << QByteArray("ab\\par second")
                << selected;
            QTest::addRow("underlined and shaded hidden text%s", state)
                << QByteArray("{\\colortbl;\\red255\\green0\\blue0;}a{\\v\\ul\\strike\\highlight1 "
                              "marked}b")
                << QByteArray("{\\colortbl;\\red255\\green0\\blue0;}ab") << selected;
            QTest::addRow("a wrapped paragraph with hidden text in its lines%s", state)
                << QByteArray("one two three four five six seven eight nine ten eleven twelve "
                              "{\\v thirteen fourteen fifteen sixteen seventeen eighteen nineteen "
                              "twenty }twenty-one twenty-two twenty-three twenty-four")
                << QByteArray("one two three four five six seven eight nine ten eleven twelve "
                              "twenty-one twenty-two twenty-three twenty-four")
                << selected;
            QTest::addRow("hidden text in a table's cell%s", state)
                << QByteArray("\\trowd\\cellx2000\\cellx4000\\pard\\intbl a{\\v hidden}b\\cell "
                              "c\\cell\\row\\pard end")
                << QByteArray("\\trowd\\cellx2000\\cellx4000\\pard\\intbl ab\\cell "
                              "c\\cell\\row\\pard end")
                << selected;
        }
    }

    void drawnAsIfAbsent()
    {
        QFETCH(QByteArray, withHidden);
        QFETCH(QByteArray, without);
        QFETCH(bool, selected);
        RichTextBox hidden;
        hidden.setTextRTF(header + withHidden + "}");
        RichTextBox absent;
        absent.setTextRTF(header + without + "}");
        QVERIFY(drawn(hidden, selected) == drawn(absent, selected));
    }

    // The caret stands at the same place before and after hidden text.
    void takesNoRoom()
    {
        RichTextBox box;
        box.resize(400, 300);
        box.setTextRTF(header + "a{\\v hidden}b}");
        box.setSelStart(1);
        const QRect before = box.cursorRect();
        box.setSelStart(7);
        QCOMPARE(box.cursorRect(), before);
    }

    // An arrow key moves the caret over hidden text and the next character shown at once, either
    // way, and Shift with it selects them.
    void caretPassesHiddenText_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("to");
        // "ab" 0..2, "hidden" 2..8, "cd" 8..10.
        QTest::newRow("ab|[hidden]cd, right: abc|d") << 2 << int(Qt::Key_Right) << false << 9;
        QTest::newRow("a|b[hidden]cd, right: ab|cd") << 1 << int(Qt::Key_Right) << false << 2;
        QTest::newRow("ab[hidden]|cd, left: a|bcd") << 8 << int(Qt::Key_Left) << false << 1;
        QTest::newRow("ab[hidden]c|d, left: ab[hidden]|cd") << 9 << int(Qt::Key_Left) << false << 8;
        QTest::newRow("ab|[hidden]cd, shift right selects to abc|d")
            << 2 << int(Qt::Key_Right) << true << 9;
    }

    void caretPassesHiddenText()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, to);
        RichTextBox box;
        box.resize(400, 300);
        box.setTextRTF(header + "ab{\\v hidden}cd}");
        box.setSelStart(from);
        QTest::keyClick(&box, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(box.textCursor().position(), to);
        QCOMPARE(box.textCursor().anchor(), shift ? from : to);
    }

    // Typed just after hidden text, text is seen; typed around it and deleted beside it, the
    // hidden text stays, and is written.
    void keptThroughEditsAround()
    {
        RichTextBox box;
        box.resize(400, 300);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setTextRTF(header + "ab{\\v hidden}cd}");
        box.setSelStart(8);
        QTest::keyClicks(&box, "X");
        box.setSelStart(2);
        QTest::keyClicks(&box, "Y");
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Backspace);
        box.setSelStart(box.Text().size());
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.Text(), QString("ahiddenXc"));
        QCOMPARE(hiddenText(box), QString("hidden|"));
    }
};

QTEST_MAIN(HiddenTextTest)
#include "hidden_text_test.moc"
