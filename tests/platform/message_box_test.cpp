// The real message box, as the user answers it: a question's default is No.
#include "platform/dialogs/message_box.h"
#include "support/dialog_driver.h"
#include "support/test_support.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using platform::MessageAnswer;
using platform::MessageButtons;

class MessageBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void answers_data()
    {
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("OK box, Enter") << MessageButtons::Ok << "Enter" << MessageAnswer::Ok;
        QTest::newRow("question, Enter: the default, No")
            << MessageButtons::YesNo << "Enter" << MessageAnswer::No;
        QTest::newRow("question, Escape: No")
            << MessageButtons::YesNo << "Escape" << MessageAnswer::No;
        QTest::newRow("question, Yes clicked")
            << MessageButtons::YesNo << "Yes" << MessageAnswer::Yes;
    }

    // Each row gives the buttons, what the user presses and the answer MsgBox must return for it.
    void answers()
    {
        QFETCH(MessageButtons, buttons);
        QFETCH(QString, press);
        QFETCH(MessageAnswer, answer);
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        // This is set up before MsgBox is called, because MsgBox returns only with the answer: the
        // press has to come from here, while the box is open.
        testsupport::whenShown<QMessageBox>([&](QMessageBox &box) {
            shown = box.text();
            format = box.textFormat();
            // Yes is clicked on its own button, while the keys go to the box itself, so which
            // answer they give is left to the box.
            if (press == "Yes")
                box.button(QMessageBox::Yes)->click();
            else
                QTest::keyClick(&box, press == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
        });
        // The tags would pass for HTML under Qt::AutoText, so the box has to state plain text. As
        // format starts as AutoText, the comparison below also fails if the box was never seen.
        const QString text = "\"<b>a.rtf</b>\" was changed; replace it?";
        QCOMPARE(
            platform::MsgBox(text, "Ostrel Edit", platform::MessageIcon::Warning, nullptr, buttons),
            answer);
        QCOMPARE(shown, text);
        QCOMPARE(format, Qt::PlainText);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
