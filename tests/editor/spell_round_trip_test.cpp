/*
 * Runs the spelling command over a control filled by the test, then compares what comes back with
 * what was there before: text, RTF, structure, caret, undo steps and messages. The Word.Basic
 * class the command talks to is a test double, by default one over a short word list that init()
 * puts in place afresh. A message recorder and a script of dialog answers have to exist before the
 * command starts, because the checks directly after it rely on every dialog having been answered
 * by then. The misspelt words in the test texts are the ones absent from the word list, so the
 * list, the texts and the number of scripted answers have to be changed together.
 */
#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"
#include "spelling/spelling_dialog.h"
#include "support/document_structure.h"
#include "support/rich_document.h"
#include "support/spelling_test_support.h"
#include "support/test_support.h"
#include "editor/spell_command.h"
#include "platform/automation/dispatch.h"

#include <QAction>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using spelling::SpellingDialog;

namespace {

// Holds both the correct words of the test texts and the corrections expected for the misspelt
// ones: "catt" is asked because it is absent, and can become "cat" because that is present. A
// correct word used in a new text but not added here would be asked too, and would use up an
// answer meant for a later word.
const QStringList Dictionary = {"The",
                                "quick",
                                "brown",
                                "fox",
                                "jumps",
                                "over",
                                "the",
                                "lazy",
                                "dog",
                                "café",
                                "is",
                                "open",
                                "A",
                                "cat",
                                "sat",
                                "on",
                                "mat"};

// Wraps a body in a header that fixes what the tests refer to: \f0 is Arial, \f1 Times New Roman,
// \cf1 red and \cf2 blue. The empty first entry of the colour table is colour 0, the default,
// which is why red is number 1.
QString rtfWith(const QString &body)
{
    // The space after \fs24 ends that control word. Without it a body that starts with a digit
    // would be read as part of the font size.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times "
           "New "
           "Roman;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\pard\\f0\\fs24 "
           + body + "\\par}";
}

// Presses the same button for every word asked, keeping the words.
std::vector<testsupport::ModalDialogScript::Step>
answerEachWith(const QString &button, QStringList &asked, int words)
{
    // One step is made for each word expected. The count has to match the text: "A catt sat on the
    // matt." asks twice, so it needs two steps.
    std::vector<testsupport::ModalDialogScript::Step> steps;
    for (int i = 0; i < words; ++i) {
        // The button is captured by value because the steps outlive this call. The list is
        // captured by reference, so the caller has to declare it before the script that holds the
        // steps. The word is read before the click, since the click can move the dialog to another
        // word or close it.
        steps.push_back([button, &asked](QWidget *modal) {
            if (auto *dialog = qobject_cast<SpellingDialog *>(modal))
                asked.append(dialog->notInDictionary());
            testsupport::clickButton(modal, button);
        });
    }
    return steps;
}

// A 2 × 2 PNG, as RTF holds a picture.
QString pictureRtf()
{
    // The picture is encoded at run time and written as hexadecimal digits, the form in which RTF
    // carries binary picture data in plain text.
    const QByteArray png
        = testsupport::encodedImage(testsupport::filledImage(2, 2, Qt::red), "PNG");
    return "{\\pict\\pngblip\\picw2\\pich2 " + QString::fromLatin1(png.toHex()) + "}";
}

// A word processor that checks nothing and gives any document back as its final paragraph mark
// alone, as one may for an empty document.
class FinalMarkOnlyWordProcessor : public platform::automation::Dispatch
{
public:
    base::Result<QVariant> invoke(const QString &member,
                                  std::span<platform::automation::Argument>) override
    {
        // Every member succeeds, and those other than Selection give an empty value, so the
        // command sees no error from a call and has only the returned document to judge by.
        return member == "Selection" ? QVariant(QString("\r")) : QVariant();
    }
};

// Loads the RTF into a fresh control and writes it out again. Hand-written RTF differs from what
// the control writes even for the same document, so expected RTF has to pass through here before
// it is compared with TextRTF().
QString normalised(const QString &rtf)
{
    platform::RichTextBox oracle;
    oracle.setTextRTF(rtf);
    return oracle.TextRTF();
}

} // namespace

class SpellRoundTripTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void correctionsComeBackWithTheirFormatting();
    void markupIsNeverOfferedAndNothingElseChanges();
    void theWholeDocumentIsCheckedWhateverIsSelected();
    void cancelKeepsTheCorrectionsMadeBeforeIt();
    void missingDictionaryLeavesTheDocumentAndSaysWhy();
    void spellCheckMenuRunsTheRoundTrip();
    void everythingButTheChangedWordsStays_data();
    void everythingButTheChangedWordsStays();
    void tablesListsPicturesAndLinksComeBack();
    void nothingToCheckGivesOneMessageOnly_data();
    void nothingToCheckGivesOneMessageOnly();
    void emptyDocumentBackAsItsFinalMarkIsNoFailure();

private:
    // Optional so that it can be replaced: emplace() destroys the old value before it builds the
    // new one, so two are never alive at once. A test that needs other words calls emplace()
    // again.
    std::optional<testsupport::WordBasicOverWordList> m_wordBasic;
};

void SpellRoundTripTest::initTestCase()
{
    testsupport::isolateTestEnvironment();
    testsupport::isolateEnchant();
}

// Qt Test calls this before each test function and before each data row, so a word list replaced
// by one test does not reach the next.
void SpellRoundTripTest::init()
{
    m_wordBasic.emplace(Dictionary);
}

void SpellRoundTripTest::correctionsComeBackWithTheirFormatting()
{
    platform::RichTextBox text1;
    // Each misspelt word has its own formatting (bold, red in the second font, blue italic), so a
    // correction that took the format of the text around it would show in the RTF comparison
    // below.
    text1.setTextRTF(
        rtfWith("The {\\b qiuck} brown {\\cf1\\f1 foxx} jumps {\\i\\cf2 ovr} the dog."));
    const testsupport::MessageBoxRecorder messages;
    QStringList asked;
    const testsupport::ModalDialogScript script(answerEachWith("change", asked, 3));

    editor::mnuspell(text1);

    QCOMPARE(asked, QStringList({"qiuck", "foxx", "ovr"}));
    QCOMPARE(script.unexpectedDialogs(), 0);
    QCOMPARE(text1.Text(), "The quick brown fox jumps over the dog.");
    QCOMPARE(text1.TextRTF(),
             normalised(
                 rtfWith("The {\\b quick} brown {\\cf1\\f1 fox} jumps {\\i\\cf2 over} the dog.")));
    QCOMPARE(messages.calls().size(), size_t(1));
    QCOMPARE(messages.calls().front().text, "The spelling check is complete.");
}

void SpellRoundTripTest::markupIsNeverOfferedAndNothingElseChanges()
{
    platform::RichTextBox text1;
    text1.setTextRTF(rtfWith("The caf\\'e9 {\\b\\cf1 is} open\\u8217?s\\par\\qc {\\f1\\fs36 A "
                             "catt} sat\\tab on\\line the {\\ul matt}."));
    const QString before = text1.TextRTF();
    const testsupport::MessageBoxRecorder messages;
    QStringList asked;
    const testsupport::ModalDialogScript script(answerEachWith("ignore", asked, 3));

    editor::mnuspell(text1);

    QCOMPARE(asked, QStringList({"open’s", "catt", "matt"}));
    QCOMPARE(script.unexpectedDialogs(), 0);
    QCOMPARE(text1.TextRTF(), before);
}

void SpellRoundTripTest::theWholeDocumentIsCheckedWhateverIsSelected()
{
    platform::RichTextBox text1;
    text1.setTextRTF(rtfWith("A catt sat\\par on the matt."));
    // Selects exactly "catt", four characters from position 2. The other misspelt word is in the
    // next paragraph, outside the selection, and must still be asked.
    text1.setSelStart(2);
    text1.setSelLength(4);
    QStringList asked;
    const testsupport::MessageBoxRecorder messages;
    const testsupport::ModalDialogScript script(answerEachWith("change", asked, 2));

    editor::mnuspell(text1);

    QCOMPARE(asked, QStringList({"catt", "matt"}));
    QCOMPARE(text1.Text(), "A cat sat\non the mat.");
}

void SpellRoundTripTest::cancelKeepsTheCorrectionsMadeBeforeIt()
{
    platform::RichTextBox text1;
    text1.setTextRTF(rtfWith("A catt sat on the matt."));
    const testsupport::MessageBoxRecorder messages;
    // The first answer turns "catt" into "cat" and the second stops at "matt". The expected text
    // therefore has one word corrected and one not, and no completion message follows a cancel.
    const testsupport::ModalDialogScript script({
        [](QWidget *dialog) { testsupport::clickButton(dialog, "change"); },
        [](QWidget *dialog) { testsupport::clickButton(dialog, "cancel"); },
    });

    editor::mnuspell(text1);

    QCOMPARE(script.stepsLeft(), 0);
    QCOMPARE(text1.Text(), "A cat sat on the matt.");
    QVERIFY(messages.calls().empty());
}

void SpellRoundTripTest::missingDictionaryLeavesTheDocumentAndSaysWhy()
{
    // For a word list at P this names P.missing/words.pwl, which nothing here creates. The
    // registration below stands in for the one from init() until the test ends.
    const QString missing = m_wordBasic->words().path() + ".missing/words.pwl";
    const testsupport::ScopedClassRegistration wordBasic("Word.Basic",
                                                         testsupport::wordProcessorOver(missing));
    platform::RichTextBox text1;
    text1.setTextRTF(rtfWith("A catt {\\b sat}."));
    // Puts the caret away from the start, so that a document reloaded in spite of the failure
    // would show by a moved caret even if its RTF were equal.
    text1.setSelStart(3);
    const QString before = text1.TextRTF();
    const testsupport::MessageBoxRecorder messages;

    editor::mnuspell(text1);

    QCOMPARE(text1.TextRTF(), before);
    QCOMPARE(text1.SelStart(), 3);
    QCOMPARE(messages.calls().size(), size_t(1));
    QCOMPARE(messages.calls().front().title, "Ostrel Edit");
    QVERIFY2(messages.calls().front().text.contains(missing),
             qPrintable(messages.calls().front().text));
}

// The document goes to the word processor as RTF and comes back as RTF: every table, list,
// picture and link with it, and the correction in its place.
void SpellRoundTripTest::tablesListsPicturesAndLinksComeBack()
{
    // The list leaves out "wordz", so that one word is asked, and holds "words", its correction.
    m_wordBasic.emplace(QStringList{"See",
                                    "the",
                                    "site",
                                    "old",
                                    "and",
                                    "marked",
                                    "words",
                                    "first",
                                    "bullet",
                                    "second",
                                    "numbered",
                                    "north",
                                    "west",
                                    "east",
                                    "south",
                                    "A",
                                    "picture",
                                    "here"});
    platform::RichTextBox text1;
    text1.setTextRTF(testsupport::richDocumentRtf());
    const QStringList structure = testsupport::documentStructure(*text1.document());
    const QString before = text1.Text();
    const testsupport::MessageBoxRecorder messages;
    QStringList asked;
    const testsupport::ModalDialogScript script(answerEachWith("change", asked, 1));

    editor::mnuspell(text1);

    QCOMPARE(asked, QStringList({"wordz"}));
    // replace() changes the string it is called on, so it works on a copy. The two words are
    // equally long, so no later position in the document shifts.
    QCOMPARE(text1.Text(), QString(before).replace("wordz", "words"));
    QCOMPARE(testsupport::documentStructure(*text1.document()), structure);
}

void SpellRoundTripTest::spellCheckMenuRunsTheRoundTrip()
{
    editor::EditorWindow form2;
    form2.text1()->setTextRTF(rtfWith("A catt sat."));
    const testsupport::MessageBoxRecorder messages;
    QStringList asked;
    const testsupport::ModalDialogScript script(answerEachWith("change", asked, 1));

    // The action is found by its object name and triggered as the menu would do it, so this also
    // covers the connection from the menu to the command, which the tests that call the command
    // directly do not.
    auto *mnuspell = form2.findChild<QAction *>("mnuspell");
    QVERIFY(mnuspell);
    mnuspell->trigger();

    QCOMPARE(asked, QStringList{"catt"});
    QCOMPARE(form2.text1()->Text(), "A cat sat.");
}

void SpellRoundTripTest::nothingToCheckGivesOneMessageOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty document") << QString();
    QTest::newRow("spaces, numbers and marks only") << "  42 , 7.5 -- ";
    QTest::newRow("every word known") << "The lazy dog";
}

void SpellRoundTripTest::nothingToCheckGivesOneMessageOnly()
{
    QFETCH(QString, text);
    platform::RichTextBox text1;
    text1.setText(text);
    const testsupport::MessageBoxRecorder messages;
    // With no steps in the script, any spelling dialog counts as unexpected. The completion
    // message goes to the recorder instead and is counted there.
    const testsupport::ModalDialogScript script({});

    editor::mnuspell(text1);

    QCOMPARE(script.unexpectedDialogs(), 0);
    QCOMPARE(text1.Text(), text);
    QCOMPARE(messages.calls().size(), size_t(1));
    QCOMPARE(messages.calls().front().text, "The spelling check is complete.");
}

void SpellRoundTripTest::emptyDocumentBackAsItsFinalMarkIsNoFailure()
{
    const testsupport::ScopedClassRegistration wordBasic(
        "Word.Basic", [] { return std::make_unique<FinalMarkOnlyWordProcessor>(); });
    platform::RichTextBox text1;
    const testsupport::MessageBoxRecorder messages;

    editor::mnuspell(text1);

    // No message is expected here, not even the one about completion that the word list double
    // gives for an empty document.
    QVERIFY(messages.calls().empty());
    QCOMPARE(text1.Text(), QString());

    // A document with text that comes back empty has lost it: that is a failure.
    text1.setText("A cat");
    // The same lone mark comes back, but now the document had five characters, so it has to be
    // kept and the failure reported. The recorder was still empty after the first run, so the one
    // message counted belongs to this run.
    editor::mnuspell(text1);
    QCOMPARE(text1.Text(), "A cat");
    QCOMPARE(messages.calls().size(), size_t(1));
    QVERIFY(messages.calls().front().text.startsWith("The spelling check could not run."));
}

void SpellRoundTripTest::everythingButTheChangedWordsStays_data()
{
    QTest::addColumn<QString>("inserted"); // at the start of "A catt sat.", after the picture
    QTest::addColumn<QString>("answer");   // for "catt"
    QTest::addColumn<QString>("text");     // the text after, or "" for untouched

    // Characters that a trip through encoded text can easily lose: a lone surrogate has no valid
    // UTF-8 form, while a proper pair is one character held in two QChars. The last kind leaves
    // the picture alone, for comparison.
    const struct
    {
        const char *name;
        QString characters;
    } kinds[] = {
        {"a NUL", QString(QChar(0))},
        {"a lone high surrogate", QString(QChar(0xD800))},
        {"a lone low surrogate", QString(QChar(0xDC00))},
        {"a pair of surrogates", QString::fromUcs4(U"\U0001F600")},
        {"nothing more", QString()},
    };
    for (const auto &kind : kinds) {
        // U+FFFC is the character that stands for the picture in the text. The inserted characters
        // follow it, so a changed row with a NUL expects U+FFFC, NUL, then "A cat sat."
        const QString kept = "\ufffc" + kind.characters;
        QTest::addRow("picture, %s: cancel at the first word", kind.name)
            << kind.characters << "cancel" << QString();
        QTest::addRow("picture, %s: ignore the word", kind.name)
            << kind.characters << "ignore" << QString();
        QTest::addRow("picture, %s: change the word", kind.name)
            << kind.characters << "change" << kept + "A cat sat.";
    }
}

void SpellRoundTripTest::everythingButTheChangedWordsStays()
{
    QFETCH(QString, inserted);
    QFETCH(QString, answer);
    QFETCH(QString, text);

    platform::RichTextBox text1;
    text1.setTextRTF(rtfWith(pictureRtf() + "A catt sat."));
    // Position 1 is just behind the picture, which takes up one character. The characters are
    // inserted through the control and not written into the RTF, so the document holds them
    // exactly as given.
    text1.setSelStart(1);
    text1.setSelText(inserted);
    text1.setSelStart(4);
    const QString before = text1.TextRTF();
    const QString beforeText = text1.Text();
    // Counted after the setup, whose insertion may itself be undoable, so that only steps added by
    // the command make a difference.
    const int undoSteps = text1.document()->availableUndoSteps();
    QCOMPARE(testsupport::pictureCount(*text1.document()), 1);
    const testsupport::MessageBoxRecorder messages;
    const testsupport::ModalDialogScript script({[answer](QWidget *dialog) {
        testsupport::clickButton(dialog, answer);
    }});

    editor::mnuspell(text1);

    QCOMPARE(script.stepsLeft(), 0);
    QCOMPARE(testsupport::pictureCount(*text1.document()), 1);
    // With cancel or ignore nothing was corrected, so the command must leave no trace: same RTF,
    // same caret and no new undo step. After a change, a single undo has to bring back the whole
    // text, inserted characters included.
    if (text.isEmpty()) {
        QCOMPARE(text1.Text(), beforeText);
        QCOMPARE(text1.TextRTF(), before);
        QCOMPARE(text1.document()->availableUndoSteps(), undoSteps);
        QCOMPARE(text1.SelStart(), 4);
    } else {
        QCOMPARE(text1.Text(), text);
        text1.undo();
        QCOMPARE(text1.Text(), beforeText);
    }
}

QTEST_MAIN(SpellRoundTripTest)
#include "spell_round_trip_test.moc"
