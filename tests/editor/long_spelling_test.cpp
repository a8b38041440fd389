// A spelling check of a long document in the shown editor window: the corrected document comes
// back in parts, painting the window and showing its share done, and is one undo step.
#include "editor/editor_window.h"
#include "editor/progress_line.h"
#include "editor/spell_command.h"
#include "platform/control/rich_text_box.h"
#include "support/progress_record.h"
#include "support/spelling_test_support.h"
#include "support/test_support.h"

#include <QTest>
#include <QTextDocument>

class LongSpellingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::isolateTestEnvironment();
        testsupport::isolateEnchant();
    }

    void correctedDocumentComesBackInPartsAsOneStep()
    {
        const testsupport::NoLongWorkDelays immediate;
        const testsupport::WordBasicOverWordList wordBasic({"The", "lazy", "dog", "quick"});
        editor::EditorWindow window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        platform::RichTextBox &text1 = *window.text1();
        text1.setTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 The {\\b qiuck} dog\\par "
                         + QString("The lazy {\\i dog}\\par\n").repeated(20000) + "}");
        const QString before = text1.Text();
        const testsupport::MessageBoxRecorder messages;
        const testsupport::ModalDialogScript script({[](QWidget *modal) {
            testsupport::clickButton(modal, "change");
        }});
        testsupport::ProgressRecord record(*text1.viewport(), *window.progressLine(), "Loading");

        editor::mnuspell(text1);

        QCOMPARE(script.unexpectedDialogs(), 0);
        QCOMPARE(text1.Text(), QString(before).replace("qiuck", "quick"));
        QVERIFY2(record.showedRisingShare(), qPrintable(record.shown()));
        QVERIFY(!window.progressLine()->isVisible());
        text1.document()->undo();
        QCOMPARE(text1.Text(), before);
    }
};

QTEST_MAIN(LongSpellingTest)
#include "long_spelling_test.moc"
