#include "platform/automation/automation_error.h"
#include "platform/automation/create_object.h"
#include "platform/control/rich_text_box.h"
#include "spelling/spelling_dialog.h"
#include "support/spelling_test_support.h"
#include "support/test_support.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

using platform::automation::Argument;
using platform::automation::AutomationError;
using platform::automation::AutomationErrorKind;
using platform::automation::AutomationObject;
using platform::automation::CreateObject;
using spelling::SpellingDialog;

namespace {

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
    QVariant inserted = text;
    word.call("Insert", {Argument::byReference(inserted)});
    return word;
}

// The document as the word processor hands it back, read into a control.
QString selectedText(const AutomationObject &word)
{
    word.call("EditSelectAll");
    const QString selection = word.call("Selection").toString();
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

private:
    std::optional<testsupport::WordBasicOverWordList> m_wordBasic;
};

void SpellingWordProcessorTest::initTestCase()
{
    testsupport::isolateTestEnvironment();
    testsupport::isolateEnchant();
}

void SpellingWordProcessorTest::init()
{
    m_wordBasic.emplace(QStringList{"the", "cat", "sat", "on", "mat"});
}

void SpellingWordProcessorTest::windowShowsTheDocumentWhileItIsChecked()
{
    const testsupport::MessageBoxRecorder messages;
    AutomationObject word = wordProcessorWith("the catt sat");
    QPointer<QWidget> window = spellingWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());

    bool seen = false;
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

    word.call("FileClose", {Argument::byValue(2)});
    QVERIFY(!window->isVisible());
    word.release();
    QVERIFY(!window);
}

void SpellingWordProcessorTest::checkEndsWithAMessageWhenItReachesTheEnd()
{
    const testsupport::MessageBoxRecorder messages;
    const AutomationObject word = wordProcessorWith("the cat sat on the mat");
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
    const QString nowhere = m_wordBasic->words().path() + ".missing/words.pwl";
    const testsupport::ScopedClassRegistration wordBasic("Word.Basic",
                                                         testsupport::wordProcessorOver(nowhere));
    const testsupport::MessageBoxRecorder messages;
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

QTEST_MAIN(SpellingWordProcessorTest)
#include "spelling_word_processor_test.moc"
