// A message box that a command shows while a file loads in the shown editor window, as Find's
// "Cannot find" box, is modal as ever, and the load goes on under it to its end.
#include "editor/editor_window.h"
#include "platform/control/long_work.h"
#include "platform/control/rich_text_box.h"
#include "support/scripted_common_dialog.h"
#include "support/scripted_editor.h"
#include "support/test_support.h"
#include "text_services/find_replace_state.h"
#include "text_services/open_find_replace.h"
#include "text_services/search_operations.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

class LoadUnderMessageBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void loadEndsWhileTheBoxIsOpen()
    {
        platform::LongWork::setDelays(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
        const testsupport::TemporaryWorkingDirectory folder;
        const QString lines = QStringLiteral("abcdefghijklmno\n").repeated(100000);
        QVERIFY(testsupport::writeFile(folder.filePath("lines.txt"), lines.toUtf8()));
        testsupport::ScriptedEditor editor;
        editor.window->resize(800, 600);
        editor.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
        platform::RichTextBox &text1 = editor.text1();

        QPointer<QMessageBox> box;
        QString boxText;
        // A box that held the load would never see it end: it is closed once the load has had
        // far more turns than it takes to end, so that the test ends either way.
        int turnsWhileOpen = 0;
        QTimer closer;
        const auto findBox = [&] {
            if (!box && (box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())))
                boxText = box->text();
        };
        connect(&closer, &QTimer::timeout, this, [&] {
            findBox();
            if (box && (!text1.isLoading() || ++turnsWhileOpen > 2000))
                box->close();
        });
        bool shown = false;
        QMetaObject::Connection once
            = connect(&text1, &platform::RichTextBox::workProgress, this, [&] {
                  if (std::exchange(shown, true))
                      return;
                  QTimer::singleShot(0, this, [&] {
                      text_services::Module1::OpenFindReplace(0, editor.window.get(), &text1);
                      closer.start(0);
                      text_services::Module1::FindNext("not in the file", false, true, true);
                      findBox();
                  });
              });
        editor.dialog->confirmFile(folder.filePath("lines.txt"), 1);
        editor.choose("mnuopen");
        disconnect(once);

        QVERIFY(shown);
        QCOMPARE(boxText, QString("Cannot find \"not in the file\"."));
        QVERIFY(!text1.isLoading());
        QCOMPARE(text1.Text(), lines);
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY(box->isModal());
        QTRY_VERIFY(!box);
        text_services::Module1::findReplaceState().reset();
        platform::LongWork::setDelays(platform::LongWork::ShowAfter,
                                      platform::LongWork::PaintEvery);
    }
};

QTEST_MAIN(LoadUnderMessageBoxTest)
#include "load_under_message_box_test.moc"
