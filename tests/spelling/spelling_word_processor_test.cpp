/*
 * Drives the spelling word processor the way a caller does, through the automation object
 * "Word.Basic": make a document, insert text, run ToolsSpelling, read the selection back and
 * close. ToolsSpelling blocks while its dialogs are open, so a script of steps is set up before
 * the call and answers each dialog from inside it. A fresh registration over a five-word list is
 * made before each test, which decides the words that count as misspelt. The last test leaves
 * automation aside and checks the placement arithmetic for the document window and the dialog.
 */
#include "platform/automation/automation_error.h"
#include "platform/automation/create_object.h"
#include "platform/control/rich_text_box.h"
#include "spelling/spelling_dialog.h"
#include "spelling/spelling_placement.h"
#include "support/spelling_test_support.h"
#include "support/test_support.h"

#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>

using platform::automation::Argument;
using platform::automation::AutomationError;
using platform::automation::AutomationErrorKind;
using platform::automation::AutomationObject;
using platform::automation::CreateObject;
using spelling::SpellingDialog;

namespace {

// Finds the window by its object name among the application's top-level widgets, and gives null
// when there is none, so callers check the pointer before using it.
QWidget *spellingWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "spellingWindow")
            return widget;
    }
    return nullptr;
}

// The word processor over a fixed word list, holding a new document with this text.
AutomationObject wordProcessorWith(const QString &text)
{
    AutomationObject word = CreateObject("Word.Basic");
    word.call("AppShow");
    word.call("FileNew");
    // The argument is passed by reference, so it needs a named variable that lives until the call
    // returns.
    QVariant inserted = text;
    word.call("Insert", {Argument::byReference(inserted)});
    return word;
}

// The document as the word processor hands it back, read into a control.
QString selectedText(const AutomationObject &word)
{
    word.call("EditSelectAll");
    const QString selection = word.call("Selection").toString();
    // The selection is RTF followed by one carriage return for the closing paragraph mark. That
    // character is not part of the RTF and is cut off before loading. If it is absent, the text
    // returned says so, and the caller's comparison fails with that message in view.
    if (!selection.endsWith(u'\r'))
        return "no closing paragraph mark: " + selection;
    platform::RichTextBox reader;
    reader.setTextRTF(selection.chopped(1));
    return reader.Text();
}

} // namespace

class SpellingWordProcessorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void windowShowsTheDocumentWhileItIsChecked();
    void checkEndsWithAMessageWhenItReachesTheEnd();
    void cancelReturnsNormallyWithTheChangesMadeSoFar();
    void selectionIsEmptyUntilEverythingIsSelected();
    void missingDictionaryFailsTheCheck();
    void fileCloseClosesWithoutSavingOnly();
    void emptyDocumentSelectedIsAnEmptyDocument();
    void windowsOpenOverTheCallerWithItsIconAndKeepTheWordInSight();
    void windowAndDialogStandSideBySide_data();
    void windowAndDialogStandSideBySide();

private:
    // Held as an optional so that init can replace it: emplace destroys the previous test's
    // registration before it builds the next one.
    std::optional<testsupport::WordBasicOverWordList> m_wordBasic;
};

void SpellingWordProcessorTest::initTestCase()
{
    testsupport::isolateTestEnvironment();
    testsupport::isolateEnchant();
}

void SpellingWordProcessorTest::init()
{
    // "catt" and "teh" are left out of the list on purpose, as the tests use them as the misspelt
    // words.
    m_wordBasic.emplace(QStringList{"the", "cat", "sat", "on", "mat"});
}

void SpellingWordProcessorTest::windowShowsTheDocumentWhileItIsChecked()
{
    const testsupport::MessageBoxRecorder messages;
    AutomationObject word = wordProcessorWith("the catt sat");
    // A QPointer turns null when its widget is destroyed, which lets the end of this test tell a
    // hidden window from a deleted one.
    QPointer<QWidget> window = spellingWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());

    bool seen = false;
    // Runs while ToolsSpelling is still waiting on the dialog, which is the only time the
    // highlighted word can be observed. A failed check here leaves just the lambda, so seen stays
    // false and the outer test notices.
    const testsupport::ModalDialogScript script({[&](QWidget *modal) {
        auto *dialog = qobject_cast<SpellingDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->parentWidget(), window.data());
        auto *view = window->findChild<QTextEdit *>("documentView");
        QVERIFY(view->isReadOnly());
        QCOMPARE(view->toPlainText(), "the catt sat");
        QCOMPARE(view->textCursor().selectedText(), "catt");
        seen = true;
        testsupport::clickButton(dialog, "change");
    }});
    word.call("ToolsSpelling");
    QVERIFY(seen);
    QCOMPARE(script.unexpectedDialogs(), 0);
    QCOMPARE(selectedText(word), "the cat sat");

    // Closing the document only hides the window. The window is destroyed when the automation
    // object is released, so the two checks must stay in this order.
    word.call("FileClose", {Argument::byValue(2)});
    QVERIFY(!window->isVisible());
    word.release();
    QVERIFY(!window);
}

void SpellingWordProcessorTest::checkEndsWithAMessageWhenItReachesTheEnd()
{
    const testsupport::MessageBoxRecorder messages;
    const AutomationObject word = wordProcessorWith("the cat sat on the mat");
    // A script without steps expects no dialog at all, as each word of the text is in the list.
    // The closing message is counted separately by the recorder.
    const testsupport::ModalDialogScript script({});
    word.call("ToolsSpelling");
    QCOMPARE(script.unexpectedDialogs(), 0);
    QCOMPARE(messages.calls().size(), size_t(1));
    QCOMPARE(messages.calls().front().text, "The spelling check is complete.");
    QCOMPARE(messages.calls().front().title, "Ostrel Edit");
}

void SpellingWordProcessorTest::cancelReturnsNormallyWithTheChangesMadeSoFar()
{
    const testsupport::MessageBoxRecorder messages;
    const AutomationObject word = wordProcessorWith("teh catt sat");
    // The first dialog stops at "teh" and changes it to "the". The second stops at "catt" and
    // cancels, so "catt" stays, the first change is kept and no completion message appears.
    const testsupport::ModalDialogScript script({
        [](QWidget *dialog) { testsupport::clickButton(dialog, "change"); },
        [](QWidget *dialog) { testsupport::clickButton(dialog, "cancel"); },
    });
    word.call("ToolsSpelling");
    QCOMPARE(script.stepsLeft(), 0);
    QVERIFY(messages.calls().empty());
    QCOMPARE(selectedText(word), "the catt sat");
}

void SpellingWordProcessorTest::selectionIsEmptyUntilEverythingIsSelected()
{
    const AutomationObject word = wordProcessorWith("the cat\nsat");
    QCOMPARE(word.call("Selection").toString(), "");
    QCOMPARE(selectedText(word), "the cat\nsat");
}

void SpellingWordProcessorTest::missingDictionaryFailsTheCheck()
{
    // Adding to the list's own path names a file in a folder that does not exist, for instance
    // words.pwl.missing/words.pwl for a list called words.pwl.
    const QString nowhere = m_wordBasic->words().path() + ".missing/words.pwl";
    // Registers the class again over the missing list for this test. It must come before the
    // object is created, because CreateObject looks the class up by name.
    const testsupport::ScopedClassRegistration wordBasic("Word.Basic",
                                                         testsupport::wordProcessorOver(nowhere));
    const testsupport::MessageBoxRecorder messages;
    // Creating the object and inserting text succeed without a dictionary. The failure is expected
    // from ToolsSpelling, and its description must name the path.
    const AutomationObject word = wordProcessorWith("the catt");
    try {
        word.call("ToolsSpelling");
        QFAIL("ToolsSpelling ran without a dictionary");
    } catch (const AutomationError &error) {
        QCOMPARE(error.kind(), AutomationErrorKind::CallFailed);
        QVERIFY2(error.description().contains(nowhere), qPrintable(error.description()));
    }
    QVERIFY(messages.calls().empty());
}

void SpellingWordProcessorTest::fileCloseClosesWithoutSavingOnly()
{
    const AutomationObject word = wordProcessorWith("the cat");
    // Options 0 and 1 must fail and leave the document open with its text intact. Only then is it
    // closed with 2, after which even reading the selection throws.
    for (const int option : {0, 1}) {
        try {
            word.call("FileClose", {Argument::byValue(option)});
            QFAIL("FileClose closed a document it was asked to save");
        } catch (const AutomationError &error) {
            QCOMPARE(error.kind(), AutomationErrorKind::CallFailed);
        }
    }
    QCOMPARE(selectedText(word), "the cat");
    word.call("FileClose", {Argument::byValue(2)});
    QVERIFY_THROWS_EXCEPTION(AutomationError, word.call("Selection"));
}

void SpellingWordProcessorTest::emptyDocumentSelectedIsAnEmptyDocument()
{
    const AutomationObject word = wordProcessorWith(QString());
    // QString's equality treats null and empty alike, so this passes for either. What it rules out
    // is a stray paragraph or the missing-mark message.
    QCOMPARE(selectedText(word), QString());
}

void SpellingWordProcessorTest::windowsOpenOverTheCallerWithItsIconAndKeepTheWordInSight()
{
    QWidget caller;
    QPixmap picture(32, 32);
    picture.fill(Qt::darkCyan);
    caller.setWindowIcon(QIcon(picture));
    caller.setGeometry(120, 90, 500, 400);
    caller.show();
    caller.activateWindow();
    // The caller has to be the active window before the object is created, since the placement and
    // icon expected below are taken from it.
    QVERIFY(QTest::qWaitForWindowActive(&caller));
    // Copies of a QIcon share one cache key, so equal keys show that the same icon was handed on,
    // without comparing pixels.
    const qint64 icon = caller.windowIcon().cacheKey();

    const testsupport::MessageBoxRecorder messages;
    AutomationObject word = wordProcessorWith("the catt sat");
    QWidget *window = spellingWindow();
    QVERIFY(window);
    QCOMPARE(window->windowIcon().cacheKey(), icon);
    const QRect available = caller.screen()->availableGeometry();
    // The expected position comes from the same placement function, fed with the caller's frame.
    // This checks that the windows use it; the numbers themselves are checked in
    // windowAndDialogStandSideBySide.
    const spelling::SpellingPlacement expected = spelling::placeSpellingWindows(
        caller.frameGeometry(), available, window->size(), SpellingDialog::InitialSize);
    QCOMPARE(window->pos(), expected.window.topLeft());

    QRect dialogFrame;
    QRect wordOnScreen;
    qint64 dialogIcon = 0;
    const testsupport::ModalDialogScript script({[&](QWidget *dialog) {
        dialogFrame = dialog->frameGeometry();
        dialogIcon = dialog->windowIcon().cacheKey();
        auto *view = window->findChild<QTextEdit *>("documentView");
        // Two cursors are collapsed onto the ends of the selected word, and the union of their
        // caret rectangles covers it. Those rectangles are in viewport coordinates, so they are
        // mapped to the screen before being compared with the dialog's frame.
        QTextCursor start = view->textCursor();
        QTextCursor end = start;
        start.setPosition(start.selectionStart());
        end.setPosition(end.selectionEnd());
        const QRect asked = view->cursorRect(start).united(view->cursorRect(end));
        wordOnScreen = QRect(view->viewport()->mapToGlobal(asked.topLeft()), asked.size());
        testsupport::clickButton(dialog, "ignore");
    }});
    word.call("ToolsSpelling");
    QCOMPARE(dialogIcon, icon);
    QCOMPARE(dialogFrame.topLeft(), expected.dialog);
    QVERIFY(!dialogFrame.intersects(wordOnScreen));
    word.call("FileClose", {Argument::byValue(2)});
}

void SpellingWordProcessorTest::windowAndDialogStandSideBySide_data()
{
    QTest::addColumn<QRect>("over");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QPoint>("dialog");

    const QRect large(0, 0, 1280, 1024);
    // The dialog is 560 wide and stands 8 from the window, so 1280 - 568 leaves 712 of the wanted
    // 720. The editor's middle row is 511, and 511 - 240 gives the top, 271.
    QTest::newRow("over a maximised editor: the text narrowed to leave room")
        << large << large << QRect(0, 271, 712, 480) << QPoint(720, 271);
    // Together they take 720 + 8 + 560 = 1288. The editor's centre is at 959, so the pair starts
    // at 959 - 644 = 315, and the dialog at 315 + 728 = 1043.
    QTest::newRow("over a small editor in the middle: centred, whole")
        << QRect(760, 390, 400, 300) << QRect(0, 0, 1920, 1080) << QRect(315, 299, 720, 480)
        << QPoint(1043, 299);
    // Centring on the editor would put the top at 999 - 240 = 759, but 480 more would pass the
    // bottom of the screen, so it is held at 1024 - 480 = 544.
    QTest::newRow("over an editor at the corner: kept on the screen")
        << QRect(1100, 900, 300, 200) << large << QRect(0, 544, 712, 480) << QPoint(720, 544);
    // Only 800 - 568 = 232 would be left for the window, which stays at 320 instead. The dialog is
    // held at 800 - 560 = 240, so the two share 80 columns.
    QTest::newRow("a screen narrower than both: they overlap, on the screen")
        << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << QRect(0, 59, 320, 480)
        << QPoint(240, 59);
}

void SpellingWordProcessorTest::windowAndDialogStandSideBySide()
{
    QFETCH(QRect, over);
    QFETCH(QRect, screen);
    QFETCH(QRect, window);
    QFETCH(QPoint, dialog);
    const spelling::SpellingPlacement placed
        = spelling::placeSpellingWindows(over, screen, {720, 480}, {560, 360});
    QCOMPARE(placed.window, window);
    QCOMPARE(placed.dialog, dialog);
}

QTEST_MAIN(SpellingWordProcessorTest)
#include "spelling_word_processor_test.moc"
