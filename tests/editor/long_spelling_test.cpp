// A spelling check of a long document in the shown editor window: the corrected document comes
// back in parts, painting the window and showing its share done, and is one undo step. The delays
// are set to nothing, so that every part paints and reports, whatever the machine's speed.
#include "editor/editor_window.h"
#include "editor/progress_line.h"
#include "editor/spell_command.h"
#include "platform/control/long_work.h"
#include "platform/control/rich_text_box.h"
#include "support/progress_record.h"
#include "support/spelling_test_support.h"
#include "support/test_support.h"

#include <QTest>
#include <QTextDocument>

using platform::LongWork;

class LongSpellingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::isolateTestEnvironment();
        testsupport::isolateEnchant();
    }
    void init() { LongWork::setDelays(std::chrono::milliseconds(0), std::chrono::milliseconds(0)); }
    void cleanup() { LongWork::setDelays(LongWork::ShowAfter, LongWork::PaintEvery); }

    void correctedDocumentComesBackInPartsAsOneStep()
    {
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
        QVERIFY(record.wellFormed);
        QCOMPARE_GE(record.percents.size(), 3u);
        QVERIFY(std::is_sorted(record.percents.begin(), record.percents.end()));
        QCOMPARE_LT(record.percents.front(), 50);
        QCOMPARE_GT(record.percents.back(), 50);
        QCOMPARE_GE(record.textAreaPaintsWithProgress, int(record.percents.size()));
        QVERIFY(!window.progressLine()->isVisible());
        text1.document()->undo();
        QCOMPARE(text1.Text(), before);
    }
};

QTEST_MAIN(LongSpellingTest)
#include "long_spelling_test.moc"
