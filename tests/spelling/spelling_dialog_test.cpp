/*
 * Answers the spelling dialog with clicks and key presses, then checks the corrected text, the
 * words it asked about and how it closed. Check ties a document, a dictionary over a fixed word
 * list, a session and the dialog together; a test fills the document, calls open(), and may use
 * the dialog only if that returned true. The dialog is shown without a loop of its own, so each
 * click is dealt with before the next line of the test. Controls are looked up by object name, so
 * renaming one in the dialog breaks tests here.
 */
#include "spelling/enchant_spelling_engine.h"
#include "spelling/spelling_dialog.h"
#include "spelling/spelling_session.h"
#include "support/accessible_controls.h"
#include "support/spelling_test_support.h"
#include "support/test_support.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using spelling::EnchantSpellingEngine;
using spelling::SpellingDialog;
using spelling::SpellingSession;

namespace {

// A word that a test expects to be passed over has to be covered by this list, and one it expects
// to be asked about must be missing. "The" is not listed, yet sentences below start with it: the
// lower-case entry has to cover the capital form.
const QStringList Dictionary = {"the",
                                "cat",
                                "and",
                                "dog",
                                "end",
                                "hello",
                                "world",
                                "is",
                                "here",
                                "well",
                                "known",
                                "First",
                                "sentence",
                                "Last",
                                "one"};

// A document, a dictionary over a fixed word list and a check of the one by the other, with its
// dialog open at the first word the dictionary does not know.
struct Check
{
    explicit Check(const QString &text, const QStringList &words = Dictionary)
        : wordList(words)
        , engine(EnchantSpellingEngine::forWordList(wordList.path()).value())
        , session(document, *engine)
    {
        // The session is made while the document is still empty. Text may go in up to the call of
        // open(), which correctionKeepsTheFormatting() uses to insert formatted text.
        document.setPlainText(text);
    }

    // False when the document holds no word to ask about.
    bool open()
    {
        // Has to come before the dialog is made, because the dialog opens at the word the session
        // has found.
        if (!session.findNext())
            return false;
        dialog = std::make_unique<SpellingDialog>(session);
        // The dialog is also the context object, so the connection ends with it. The lambda keeps
        // a pointer to this Check, which must stay where it is while the dialog lives.
        QObject::connect(dialog.get(), &SpellingDialog::wordShown, dialog.get(), [this] {
            asked.append(dialog->notInDictionary());
        });
        // The first word is added by hand: a signal sent while the dialog was being constructed
        // came before the connection and was not recorded.
        asked.append(dialog->notInDictionary());
        dialog->show();
        return true;
    }

    // The order of these members matters. They are constructed from top to bottom, as the engine
    // needs the list's path and the session needs the document and the engine, and destroyed in
    // reverse, so the dialog goes before the session and the session before what it refers to.
    testsupport::FixedWordList wordList;
    QTextDocument document;
    std::unique_ptr<EnchantSpellingEngine> engine;
    SpellingSession session;
    std::unique_ptr<SpellingDialog> dialog;
    QStringList asked;
};

// Each run of uniform formatting as "text" bold colour.
QStringList runsOf(const QTextDocument &document)
{
    // Text with no colour of its own comes out as #000000, the colour of a default brush, so plain
    // text reads "normal #000000".
    QStringList runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            runs.append(QString("\"%1\" %2 %3")
                            .arg(it.fragment().text(),
                                 format.fontWeight() >= QFont::Bold ? "bold" : "normal",
                                 format.foreground().color().name()));
        }
    }
    return runs;
}

} // namespace

class SpellingDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void buttonsAnswerTheWordAsked_data();
    void buttonsAnswerTheWordAsked();
    void enterTakesTheFirstSuggestion();
    void changeTakesWhatIsTypedInChangeTo();
    void onlyAddToDictionaryWritesThePersonalWordList_data();
    void onlyAddToDictionaryWritesThePersonalWordList();
    void theWordIsShownInItsSentence();
    void correctionKeepsTheFormatting();
    void documentWithoutMisspellingsOpensNoDialog();
    void everyControlHasANameAndADescription();
};

void SpellingDialogTest::initTestCase()
{
    // Both calls come before any test opens an engine, so no dictionary is opened ahead of the
    // isolation.
    testsupport::isolateTestEnvironment();
    testsupport::isolateEnchant();
}

void SpellingDialogTest::buttonsAnswerTheWordAsked_data()
{
    // The buttons are pressed in order, one for each word in asked, so the two lists have the same
    // length. The dialog must close after the last of them, and completed tells whether it closed
    // as accepted.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("completed");

    QTest::newRow("Change takes the first suggestion")
        << "teh cat" << QStringList{"change"} << "the cat" << QStringList{"teh"} << true;
    QTest::newRow("Change changes one occurrence only")
        << "teh cat teh" << QStringList{"change", "ignore"} << "the cat teh"
        << QStringList{"teh", "teh"} << true;
    // The third "teh" stands in another paragraph, which shows that the replacement reaches beyond
    // the one where the button was pressed.
    QTest::newRow("Change All changes every later occurrence unasked")
        << "teh cat and teh dog.\nteh end" << QStringList{"changeAll"}
        << "the cat and the dog.\nthe end" << QStringList{"teh"} << true;
    QTest::newRow("Change All leaves other words to be asked")
        << "teh helo teh" << QStringList{"changeAll", "change"} << "the hello the"
        << QStringList{"teh", "helo"} << true;
    QTest::newRow("Ignore skips one occurrence")
        << "wrold wrold" << QStringList{"ignore", "ignore"} << "wrold wrold"
        << QStringList{"wrold", "wrold"} << true;
    // "helo" stands between the ignored words, so the skipping has to last past a question about
    // something else.
    QTest::newRow("Ignore All skips the rest")
        << "wrold wrold helo wrold" << QStringList{"ignoreAll", "change"}
        << "wrold wrold hello wrold" << QStringList{"wrold", "helo"} << true;
    QTest::newRow("Add to Dictionary skips the rest")
        << "Ostrel helo Ostrel" << QStringList{"addToDictionary", "change"} << "Ostrel hello Ostrel"
        << QStringList{"Ostrel", "helo"} << true;
    QTest::newRow("Cancel keeps the changes made before it")
        << "teh helo wrold" << QStringList{"change", "cancel"} << "the helo wrold"
        << QStringList{"teh", "helo"} << false;
    // The first word passes because both of its halves are listed. The second is asked about as a
    // whole, "wel-known", and not as the unknown half alone.
    QTest::newRow("known parts of a hyphenated word make it known")
        << "well-known wel-known" << QStringList{"ignore"} << "well-known wel-known"
        << QStringList{"wel-known"} << true;
}

void SpellingDialogTest::buttonsAnswerTheWordAsked()
{
    QFETCH(QString, text);
    QFETCH(QStringList, buttons);
    QFETCH(QString, corrected);
    QFETCH(QStringList, asked);
    QFETCH(bool, completed);

    Check check(text);
    QVERIFY(check.open());
    for (const QString &button : buttons) {
        // Catches a dialog that closed too early and names the button that had no question left to
        // answer.
        QVERIFY2(check.dialog->isVisible(), qPrintable(button));
        testsupport::clickButton(check.dialog.get(), button);
    }
    QVERIFY(!check.dialog->isVisible());
    QCOMPARE(check.dialog->result(), completed ? QDialog::Accepted : QDialog::Rejected);
    QCOMPARE(check.document.toPlainText(), corrected);
    QCOMPARE(check.asked, asked);
}

void SpellingDialogTest::enterTakesTheFirstSuggestion()
{
    Check check("the helo cat");
    QVERIFY(check.open());
    auto *suggestions = check.dialog->findChild<QListWidget *>("suggestions");
    QCOMPARE(suggestions->currentItem()->text(), "hello");
    QVERIFY(check.dialog->findChild<QPushButton *>("change")->isDefault());
    // The key goes to whatever has the focus when the dialog opens, as it would for a user who
    // presses Enter at once; QDialog then presses the default button.
    QTest::keyClick(check.dialog->focusWidget(), Qt::Key_Return);
    QCOMPARE(check.document.toPlainText(), "the hello cat");
    QVERIFY(!check.dialog->isVisible());
}

void SpellingDialogTest::changeTakesWhatIsTypedInChangeTo()
{
    Check check("the cta sat");
    QVERIFY(check.open());
    auto *changeTo = check.dialog->findChild<QLineEdit *>("changeTo");
    changeTo->clear();
    // The field was cleared first, so these letters are the whole replacement. "cats" is not in
    // the word list either, yet the next question is about "sat": the check goes on behind the
    // replacement and does not ask about it.
    QTest::keyClicks(changeTo, "cats");
    QTest::keyClick(changeTo, Qt::Key_Return);
    // "sat" is not in the word list either.
    QCOMPARE(check.dialog->notInDictionary(), "sat");
    QCOMPARE(check.document.toPlainText(), "the cats sat");
}

void SpellingDialogTest::onlyAddToDictionaryWritesThePersonalWordList_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Add to Dictionary") << "addToDictionary" << true;
    QTest::newRow("Ignore All") << "ignoreAll" << false;
}

void SpellingDialogTest::onlyAddToDictionaryWritesThePersonalWordList()
{
    QFETCH(QString, button);
    QFETCH(bool, kept);
    // Both buttons also settle the second "Ostrel", so one click closes the dialog in either row
    // and only the file can tell them apart.
    Check check("hello Ostrel Ostrel", {"hello"});
    QVERIFY(check.open());
    testsupport::clickButton(check.dialog.get(), button);
    QVERIFY(!check.dialog->isVisible());
    QCOMPARE(check.wordList.wordsOnFile(),
             kept ? QStringList({"hello", "Ostrel"}) : QStringList{"hello"});
    // Enchant shares one dictionary between the engines open on it at once.
    check.dialog.reset();
    // The dialog was released first because it works through the session, which refers to this
    // engine; the session must not be used from here on. With the old engine gone, the one opened
    // next answers from the file and not from a dictionary still in memory.
    check.engine.reset();
    const auto later = EnchantSpellingEngine::forWordList(check.wordList.path());
    QVERIFY(later);
    QCOMPARE((*later)->check("Ostrel"), kept);
}

void SpellingDialogTest::theWordIsShownInItsSentence()
{
    Check check("First sentence. The wrold is here.  Last one.");
    QVERIFY(check.open());
    QCOMPARE(check.dialog->notInDictionary(), "wrold");
    // The text box and the method share a name but differ: the method gives the word alone, the
    // box its sentence, without the neighbouring sentences or the two spaces that follow.
    QCOMPARE(check.dialog->findChild<QTextEdit *>("notInDictionary")->toPlainText(),
             "The wrold is here.");
}

void SpellingDialogTest::correctionKeepsTheFormatting()
{
    // Starts empty because plain text carries no formats; the pieces are inserted one by one with
    // their own.
    Check check("");
    QTextCursor cursor(&check.document);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat red;
    red.setForeground(QColor(Qt::red));
    cursor.insertText("the ", plain);
    cursor.insertText("helo", bold);
    cursor.insertText(" and ", plain);
    cursor.insertText("wrold", red);
    cursor.insertText(" end", plain);

    // "hello" is one character longer than "helo", so "wrold" moves from position 13 to 14 after
    // the first click, and the second change still has to land on exactly that word to keep its
    // red.
    QVERIFY(check.open());
    testsupport::clickButton(check.dialog.get(), "change");
    testsupport::clickButton(check.dialog.get(), "change");
    const QStringList expected = {
        "\"the \" normal #000000",
        "\"hello\" bold #000000",
        "\" and \" normal #000000",
        "\"world\" normal #ff0000",
        "\" end\" normal #000000",
    };
    QCOMPARE(runsOf(check.document), expected);
}

void SpellingDialogTest::documentWithoutMisspellingsOpensNoDialog()
{
    // "exampel" is misspelt in both the web and the mail address, so the test passes only if
    // addresses are skipped whole. The number and "3rd" must be passed over too, since neither is
    // in the word list.
    Check check("the cat, 42 dog www.exampel.com joe@exampel.com 3rd");
    QVERIFY(!check.open());
}

void SpellingDialogTest::everyControlHasANameAndADescription()
{
    Check check("The wrold is here.");
    QVERIFY(check.open());
    // Gives the controls that lack a name or description, so that a failure lists them one per
    // line.
    const QStringList missing = testsupport::controlsWithoutAccessibleText(*check.dialog);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join("\n")));
}

QTEST_MAIN(SpellingDialogTest)
#include "spelling_dialog_test.moc"
