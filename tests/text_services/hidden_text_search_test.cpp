// Find, Replace, Replace All and the spelling check pass over hidden text (a file's \v), which
// the user cannot see: no match or word takes in any of it, and nothing changes it.
#include "editor/spell_command.h"
#include "platform/control/rich_text_box.h"
#include "rtf/character_properties.h"
#include "support/drawn_document.h"
#include "support/shown_messages.h"
#include "support/spelling_test_support.h"
#include "spelling/spelling_dialog.h"
#include "support/test_support.h"
#include "text_services/find_replace_state.h"
#include "text_services/open_find_replace.h"
#include "text_services/search_operations.h"

#include <QTest>
#include <QTextEdit>
#include <QTextBlock>
#include <QTextDocument>

using platform::RichTextBox;

namespace {

// A document drawn with its hidden text in braces: "cat {cat} cat" hides the middle word. The
// text is in a table's cell, after an empty paragraph, where it starts with "|".
void setDocument(RichTextBox &box, const QString &drawn)
{
    // Each "{" becomes "{\v ", so the drawn closing brace also ends the RTF group and with it the
    // hiding: "ca{t}t" gives "ca{\v t}t". This comes before the wrapping below, whose own braces
    // must stay as they are. A leading "|" is dropped and the rest put into a one-cell table row,
    // followed by a paragraph "after".
    QString body = drawn;
    body.replace("{", "{\\v ");
    if (body.startsWith('|'))
        body = "\\trowd\\cellx4000\\pard\\intbl " + body.mid(1) + "\\cell\\row\\pard after";
    box.setTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0 " + body + "}");
    // Searches go forward from the caret, so each test begins at the start of the text.
    box.setSelStart(0);
}

// The document's text with its hidden text in braces.
QString drawnWithHidden(const RichTextBox &box)
{
    // Hidden and visible text differ in character format and so lie in separate fragments, each
    // drawn whole. Blocks are joined with a line break, which is why a table document starts with
    // one: its first paragraph is empty.
    QString drawn;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        if (block != box.document()->begin())
            drawn += '\n';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const bool hidden = rtf::isHidden(fragment.charFormat());
            drawn += hidden ? '{' + fragment.text() + '}' : fragment.text();
        }
    }
    return drawn;
}

// Makes the box the one that the search operations work on, and clears the shared state at the
// end. Declare it after the box, so that it is destroyed first and the state never points at a box
// that is gone.
class Target
{
public:
    explicit Target(RichTextBox &box) { text_services::Module1::OpenFindReplace(1, nullptr, &box); }
    ~Target() { text_services::Module1::findReplaceState().reset(); }
    Target(const Target &) = delete;
    Target &operator=(const Target &) = delete;
};

} // namespace

// These tests work on a bare RichTextBox, without an editor window, and call the operations
// directly. Documents go in with hidden text in braces.
class HiddenTextSearchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::isolateTestEnvironment();
        testsupport::isolateEnchant();
    }

    void findNextSkipsHiddenText_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("findText");
        QTest::addColumn<bool>("wholeWord");
        // The selection after each press that finds a match; the next press finds none.
        QTest::addColumn<QStringList>("found");
        // The expected selections are drawn without braces, so the middle cat of "cat cat [cat]"
        // is the hidden one that the search passed over.
        QTest::newRow("cat {cat} cat: the visible matches alone")
            << "cat {cat} cat"
            << "cat" << false << QStringList{"[cat] cat cat", "cat cat [cat]"};
        QTest::newRow("{cat}: nothing but hidden") << "{cat}"
                                                   << "cat" << false << QStringList{};
        // Neither reading may match: not the c, a and hidden t that stand side by side, nor the c,
        // a and last t that the user sees as one word.
        QTest::newRow("ca{t}t: no match takes in hidden text") << "ca{t}t"
                                                               << "cat" << false << QStringList{};
        QTest::newRow("ca{c}cat: a match just after hidden text")
            << "ca{c}cat"
            << "cat" << false << QStringList{"cac[cat]"};
        QTest::newRow("cat {cat} cat, whole word")
            << "cat {cat} cat"
            << "cat" << true << QStringList{"[cat] cat cat", "cat cat [cat]"};
        QTest::newRow("|cat {cat} cat: in a table's cell")
            << "|cat {cat} cat"
            << "cat" << false << QStringList{"\n[cat] cat cat\nafter", "\ncat cat [cat]\nafter"};
    }
    void findNextSkipsHiddenText()
    {
        QFETCH(QString, document);
        QFETCH(QString, findText);
        QFETCH(bool, wholeWord);
        QFETCH(QStringList, found);
        RichTextBox box;
        setDocument(box, document);
        const Target target(box);
        testsupport::MessageBoxRecorder recorder;
        QStringList selections;
        // Allows one press more than there are matches, and that press should raise the message.
        // For two matches, presses 0 and 1 each record a selection and press 2 ends the loop. A
        // surplus match would add a third selection and fail the comparison.
        for (int press = 0; press <= found.size() && recorder.calls().empty(); ++press) {
            text_services::Module1::FindNext(findText, wholeWord, false, true);
            if (recorder.calls().empty())
                selections << testsupport::drawnDocument(box);
        }
        QCOMPARE(selections, found);
        QCOMPARE(testsupport::shownMessages(recorder),
                 QStringList{"Find / Warning / Cannot find \"" + findText + "\"."});
    }

    void replaceAllLeavesHiddenText_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("findText");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("after");
        QTest::newRow("cat {cat} cat") << "cat {cat} cat"
                                       << "cat"
                                       << "dog"
                                       << "dog {cat} dog";
        QTest::newRow("ca{t}t") << "ca{t}t"
                                << "cat"
                                << "dog"
                                << "ca{t}t";
        // The replacement is longer than the match, so later positions shift with each change:
        // three visible letters become six, while the three hidden ones stay where they were.
        QTest::newRow("a{a}a{aa}a: one letter") << "a{a}a{aa}a"
                                                << "a"
                                                << "bb"
                                                << "bb{a}bb{aa}bb";
        // An empty replacement deletes both visible words; the two spaces and the hidden word
        // between them remain in the cell.
        QTest::newRow("|cat {cat} cat: in a table's cell") << "|cat {cat} cat"
                                                           << "cat"
                                                           << ""
                                                           << "\n {cat} \nafter";
    }
    void replaceAllLeavesHiddenText()
    {
        QFETCH(QString, document);
        QFETCH(QString, findText);
        QFETCH(QString, replacement);
        QFETCH(QString, after);
        RichTextBox box;
        setDocument(box, document);
        const Target target(box);
        // Answers the message that ends Replace All, which would otherwise wait for a user.
        testsupport::MessageBoxRecorder recorder;
        text_services::Module1::ReplaceAll(findText, replacement, false, false);
        QCOMPARE(drawnWithHidden(box), after);
    }

    void spellingCheckPassesOverHiddenText_data()
    {
        QTest::addColumn<QString>("document");
        // The button pressed for each word asked.
        QTest::addColumn<QStringList>("answers");
        // Each word asked, after the sentence the dialog shows it in.
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("after");
        // No answers are listed, so a dialog that opened for the hidden word would count as
        // unexpected.
        QTest::newRow("the cat {catt} sat: a hidden word is never asked")
            << "the cat {catt} sat" << QStringList{} << QStringList{} << "the cat {catt} sat";
        // Asked once, for the first catt; Change All then corrects the last one without asking.
        // The sentence has two spaces in a row because the hidden word between them is left out.
        QTest::newRow("the catt {catt} sat catt: Change All leaves the hidden one")
            << "the catt {catt} sat catt" << QStringList{"changeAll"}
            << QStringList{"the catt  sat catt / catt"} << "the cat {catt} sat cat";
        // The word ends where the hidden text starts: catt is asked, not "catton", and the
        // correction leaves the hidden part in place. The next row has the hidden text in front of
        // the word.
        QTest::newRow("the catt{on} sat: a change before hidden text")
            << "the catt{on} sat" << QStringList{"change"} << QStringList{"the catt sat / catt"}
            << "the cat{on} sat";
        QTest::newRow("the {on}catt sat: a change after hidden text")
            << "the {on}catt sat" << QStringList{"change"} << QStringList{"the catt sat / catt"}
            << "the {on}cat sat";
    }
    void spellingCheckPassesOverHiddenText()
    {
        QFETCH(QString, document);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(QString, after);
        // Of the words in the table only catt is not in this list, so it is the only one that can
        // be asked.
        const testsupport::WordBasicOverWordList wordBasic({"the", "cat", "sat", "on"});
        RichTextBox box;
        setDocument(box, document);
        const testsupport::MessageBoxRecorder recorder;
        QStringList seen;
        std::vector<testsupport::ModalDialogScript::Step> steps;
        for (const QString &answer : answers) {
            // One step for each dialog expected. A step runs later, inside mnuspell, so it copies
            // its answer; seen is taken by reference and outlives the script.
            steps.push_back([answer, &seen](QWidget *dialog) {
                const auto *sentence = dialog->findChild<QTextEdit *>("notInDictionary");
                // Read before the click, which may move the dialog on to the next word or close
                // it.
                seen << sentence->toPlainText() + " / "
                            + qobject_cast<spelling::SpellingDialog *>(dialog)->notInDictionary();
                testsupport::clickButton(dialog, answer);
            });
        }
        // Has to be in place before mnuspell, which returns only after its modal dialogs are done.
        const testsupport::ModalDialogScript script(std::move(steps));

        editor::mnuspell(box);

        // Catches a dialog beyond the scripted ones; one too few shows up as a missing entry in
        // seen.
        QCOMPARE(script.unexpectedDialogs(), 0);
        QCOMPARE(seen, asked);
        QCOMPARE(drawnWithHidden(box), after);
    }
};

// The spelling dialog and the text boxes are widgets, so main has to create a QApplication, as
// this macro does.
QTEST_MAIN(HiddenTextSearchTest)
#include "hidden_text_search_test.moc"
