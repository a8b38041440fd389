// A paste of long rich text in the shown editor window goes in in parts: the window paints between
// them and shows the share done, and the document is the one a paste at once would make, in one
// undo step.
#include "editor/editor_window.h"
#include "editor/progress_line.h"
#include "platform/control/rich_text_box.h"
#include "support/progress_record.h"
#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

namespace {

// Paragraphs, a table across the end of the first part, a numbered list across the end of the
// second, a heading and more paragraphs: some 400,000 characters.
QString longHtml()
{
    QString html = "<p>first <b>bold</b> <i>italic</i></p>";
    for (int i = 0; i < 2400; ++i)
        html += QString("<p>paragraph number %1 text</p>").arg(i, 4, 10, QChar('0'));
    html += "<table border=\"1\">";
    for (int row = 0; row < 200; ++row)
        html += QString("<tr><td>cell %1 a</td><td bgcolor=\"#ffff00\">cell %1 b</td></tr>")
                    .arg(row);
    html += "</table><ol>";
    for (int i = 0; i < 4000; ++i)
        html += QString("<li>list item <u>number</u> %1</li>").arg(i, 4, 10, QChar('0'));
    html += "</ol><h1>Heading</h1>";
    for (int i = 0; i < 8000; ++i)
        html += QString("<p style=\"margin-left:20px\">closing paragraph %1</p>").arg(i);
    return html;
}

// A list whose items stand apart, a paragraph of other text after each of them: some 300,000
// characters, as a selection copied in the editor holds them.
void fillWithListApart(QTextDocument &document)
{
    QTextCursor cursor(&document);
    cursor.insertText("start");
    QTextList *list = nullptr;
    for (int i = 0; i < 3000; ++i) {
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QString("item %1 of the list that stands apart").arg(i));
        if (list)
            list->add(cursor.block());
        else
            list = cursor.createList(QTextListFormat::ListDecimal);
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QString("a paragraph between items %1, in no list").arg(i));
    }
}

QString markupOf(const QTextDocument &document)
{
    // The layout's state is no format.
    static const QRegularExpression layoutState(" -qt-user-state:-?\\d+;");
    return document.toHtml().remove(layoutState);
}

} // namespace

class LongRichPasteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void pastesInPartsAsAtOnce_data()
    {
        QTest::addColumn<bool>("ownSelection");
        QTest::newRow("markup with a table and a list") << false;
        QTest::newRow("a selection copied in the editor, a list's items apart") << true;
    }
    void pastesInPartsAsAtOnce()
    {
        QFETCH(bool, ownSelection);
        const testsupport::NoLongWorkDelays immediate;
        editor::EditorWindow window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        platform::RichTextBox &text1 = *window.text1();
        text1.setText("before after");
        text1.setSelStart(0);
        text1.setSelLength(6);
        text1.setSelBold(true);
        text1.setSelStart(7);
        const QString before = markupOf(*text1.document());
        QTextDocument expected;
        expected.setDefaultFont(text1.document()->defaultFont());
        QTextCursor cursor(&expected);
        cursor.insertFragment(QTextDocumentFragment(text1.document()));
        cursor.setPosition(7);
        // Built apart: in the control, each item added is an edit laid out on its own.
        QTextDocument listApart;
        fillWithListApart(listApart);
        platform::RichTextBox source;
        QTextCursor(source.document()).insertFragment(QTextDocumentFragment(&listApart));
        const QString html = longHtml();
        cursor.insertFragment(ownSelection ? QTextDocumentFragment(&listApart)
                                           : QTextDocumentFragment::fromHtml(html));
        if (ownSelection) {
            source.selectAll();
            source.copy();
        } else {
            auto *data = new QMimeData;
            data->setHtml(html);
            QApplication::clipboard()->setMimeData(data);
        }
        testsupport::ProgressRecord record(*text1.viewport(), *window.progressLine(), "Pasting");
        text1.paste();

        QVERIFY2(record.showedRisingShare(), qPrintable(record.shown()));
        QVERIFY(!window.progressLine()->isVisible());
        QCOMPARE(markupOf(*text1.document()), markupOf(expected));
        text1.document()->undo();
        QCOMPARE(markupOf(*text1.document()), before);
    }
};

QTEST_MAIN(LongRichPasteTest)
#include "long_rich_paste_test.moc"
