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

// A numbered list of some 150,000 characters, a few parts long: Qt takes time in the square of a
// list's length to build it.
QString longList()
{
    QString html = "<ol>";
    for (int i = 0; i < 5000; ++i)
        html += QString("<li>item <b>%1</b> of a long list</li>").arg(i);
    return html + "</ol><p>after the list</p>";
}

// Lists nested in a list, its first paragraph an item, across many parts.
QString nestedLists()
{
    QString html = "<ul>";
    for (int i = 0; i < 2000; ++i) {
        html += QString("<li>outer item %1<ol>").arg(i);
        for (int j = 0; j < 5; ++j)
            html += QString("<li>inner item %1 of outer %2</li>").arg(j).arg(i);
        html += "</ol></li>";
    }
    return html + "</ul><p>after the lists</p>";
}

// Preformatted lines and a table, each longer than a part.
QString longPreformattedAndTable()
{
    QString html = "<pre>";
    for (int i = 0; i < 6000; ++i)
        html += QString("  line %1\tof   preformatted text\n").arg(i);
    html += "</pre><table border=\"1\">";
    for (int row = 0; row < 3000; ++row)
        html += QString("<tr><td>cell %1 a</td><td><ul><li>cell %1 b</li></ul></td></tr>").arg(row);
    return html + "</table><p>after the table</p>";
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
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("intoListItem");
        QTest::newRow("markup with a table and a list") << false << longHtml() << false;
        QTest::newRow("a selection copied in the editor, a list's items apart")
            << true << QString() << false;
        QTest::newRow("markup of a list many parts long") << false << longList() << false;
        QTest::newRow("markup of lists in a list, into a paragraph")
            << false << nestedLists() << false;
        QTest::newRow("markup of a list, into an item of another list")
            << false << longList() << true;
        QTest::newRow("markup of preformatted text and a table, each parts long")
            << false << longPreformattedAndTable() << false;
    }
    void pastesInPartsAsAtOnce()
    {
        QFETCH(bool, ownSelection);
        QFETCH(QString, html);
        QFETCH(bool, intoListItem);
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
        if (intoListItem)
            QTextCursor(text1.document()).createList(QTextListFormat::ListDisc);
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
        int charactersAtFirstPaint = -1;
        record.atFirstPaint = [&] {
            charactersAtFirstPaint = text1.document()->characterCount();
        };
        text1.paste();

        QVERIFY2(record.showedRisingShare(), qPrintable(record.shown()));
        // Markup is parsed on a thread of its own while the window paints.
        if (!ownSelection)
            QCOMPARE(charactersAtFirstPaint, int(QString("before after").size()) + 1);
        QVERIFY(!window.progressLine()->isVisible());
        QCOMPARE(markupOf(*text1.document()), markupOf(expected));
        text1.document()->undo();
        QCOMPARE(markupOf(*text1.document()), before);
    }
};

QTEST_MAIN(LongRichPasteTest)
#include "long_rich_paste_test.moc"
