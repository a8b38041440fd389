// Which layout the control takes as its tables change: an edit that gives one of several tables a
// cell the control's layout does not place takes the document to Qt's layout.
#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"
#include "support/test_support.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <vector>

class LayoutChoiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void aCellOfOneTableAmongOthersTakesTheDocumentToQtsLayout_data()
    {
        QTest::addColumn<int>("edited");
        QTest::newRow("the first of three tables") << 0;
        QTest::newRow("the second of three tables") << 1;
        QTest::newRow("the last of three tables") << 2;
    }

    void aCellOfOneTableAmongOthersTakesTheDocumentToQtsLayout()
    {
        QFETCH(int, edited);
        platform::RichTextBox box;
        box.setText("before");
        QTextCursor cursor = box.textCursor();
        cursor.movePosition(QTextCursor::End);
        std::vector<QTextTable *> tables;
        for (int table = 0; table < 3; ++table) {
            tables.push_back(cursor.insertTable(2, 2));
            cursor.movePosition(QTextCursor::End);
            cursor.insertText("between");
        }
        const auto ownLayout = [&] {
            return qobject_cast<platform::DocumentLayout *>(box.document()->documentLayout())
                   != nullptr;
        };
        // The control chooses its layout in a queued call after the edit.
        QCoreApplication::sendPostedEvents();
        QVERIFY(ownLayout());

        QTextTableCellFormat grooved;
        grooved.setTopBorderStyle(QTextFrameFormat::BorderStyle_Groove);
        tables[size_t(edited)]->cellAt(1, 1).setFormat(grooved);
        QTRY_VERIFY(!ownLayout());
    }
};

QTEST_MAIN(LayoutChoiceTest)
#include "layout_choice_test.moc"
