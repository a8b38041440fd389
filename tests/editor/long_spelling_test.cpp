// A spelling check of a long document in the shown editor window: the document is sent, and the
// corrected document comes back in parts, painting the window and showing their share done; what
// comes back is one undo step.
#include "editor/editor_window.h"
#include "editor/progress_line.h"
#include "editor/spell_command.h"
#include "platform/control/rich_text_box.h"
#include "support/progress_record.h"
#include "support/spelling_test_support.h"
#include "support/test_support.h"

#include <QTest>
#include <QTextDocument>

#include <memory>
#include <optional>

namespace {

// The editor window shown, holding this document.
std::unique_ptr<editor::EditorWindow> shownEditorWith(const QString &rtf)
{
    auto window = std::make_unique<editor::EditorWindow>();
    window->resize(800, 600);
    window->show();
    // A window that never gets exposed gives null, so each test checks the pointer before it uses
    // the text box.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    // The text goes in only once the window is exposed, so the check starts from a document
    // already held by a window that can paint.
    window->text1()->setTextRTF(rtf);
    return window;
}

} // namespace

class LongSpellingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::isolateTestEnvironment();
        testsupport::isolateEnchant();
    }

    // Only "qiuck" is missing from the word list, so one dialog is expected, and its "change"
    // button puts in "quick". The 20,000 lines after it, 13 characters each with the break, make
    // some 260,000 characters to bring back.
    void correctedDocumentComesBackInPartsAsOneStep()
    {
        const testsupport::WordBasicOverWordList wordBasic({"The", "lazy", "dog", "quick"});
        const auto window
            = shownEditorWith("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 The {\\b qiuck} dog\\par "
                              + QString("The lazy {\\i dog}\\par\n").repeated(20000) + "}");
        QVERIFY(window);
        platform::RichTextBox &text1 = *window->text1();
        const QString before = text1.Text();
        const testsupport::MessageBoxRecorder messages;
        // Watched from the dialog on: the document has been sent by then.
        std::optional<testsupport::NoLongWorkDelays> immediate;
        // Left empty until the dialog opens, and declared after the window so that it is destroyed
        // before the widgets it watches.
        std::optional<testsupport::ProgressRecord> record;
        const testsupport::ModalDialogScript script({[&](QWidget *modal) {
            immediate.emplace();
            record.emplace(*text1.viewport(), *window->progressLine(), "Loading");
            // Clicked last, since the check goes on from here and the delays and the record must
            // already be in place.
            testsupport::clickButton(modal, "change");
        }});

        editor::mnuspell(text1);

        QCOMPARE(script.unexpectedDialogs(), 0);
        QCOMPARE(text1.Text(), QString(before).replace("qiuck", "quick"));
        // Still empty if no dialog came up, so this is checked before the record is read.
        QVERIFY(record);
        QVERIFY2(record->showedRisingShare(), qPrintable(record->shown()));
        QVERIFY(!window->progressLine()->isVisible());
        // A single undo must bring back the whole text, "qiuck" included; parts kept as separate
        // steps would leave some of the change behind.
        text1.document()->undo();
        QCOMPARE(text1.Text(), before);
    }

    // Every word is in the list, so no dialog interrupts the check. The text is 300 paragraphs of
    // 64 times 20 characters, 384,000 in all.
    void documentSentShowsItsShareDone()
    {
        const testsupport::NoLongWorkDelays immediate;
        const testsupport::WordBasicOverWordList wordBasic({"plain", "and", "bold", "text"});
        const auto window = shownEditorWith(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 "
            + QString("plain and {\\b bold} text ").repeated(64).append("\\par\n").repeated(300)
            + "}");
        QVERIFY(window);
        platform::RichTextBox &text1 = *window->text1();
        const testsupport::MessageBoxRecorder messages;
        const testsupport::ModalDialogScript script({});
        // Made after the document is set, so that progress shown while filling the window is not
        // taken for the check's.
        testsupport::ProgressRecord record(
            *text1.viewport(), *window->progressLine(), "Checking spelling");

        editor::mnuspell(text1);

        // With an empty script, zero means that no dialog opened at all.
        QCOMPARE(script.unexpectedDialogs(), 0);
        QVERIFY2(record.showedRisingShare(), qPrintable(record.shown()));
        QVERIFY(!window->progressLine()->isVisible());
    }
};

QTEST_MAIN(LongSpellingTest)
#include "long_spelling_test.moc"
