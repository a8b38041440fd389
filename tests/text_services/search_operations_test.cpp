/*
 * Runs Find Next, Replace and Replace All on a RichTextBox and checks the document, the selection
 * and the messages shown. The table tests write text and selection as one drawn string, with | for
 * the caret and [ ] around a selection. The random tests do the same work on a second box with a
 * literal reference and compare the two. A SearchTarget has to exist before an operation is
 * called, because it opens the dialog that ties the box to the module's shared state; a
 * MessageBoxRecorder made after it collects the messages.
 */
#include "platform/control/rich_text_box.h"
#include "support/document_structure.h"
#include "support/drawn_document.h"
#include "support/reference_search.h"
#include "support/shown_messages.h"
#include "support/test_support.h"
#include "text_services/find_replace_state.h"
#include "text_services/open_find_replace.h"
#include "text_services/search_operations.h"

#include <QLineEdit>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTest>
#include <QVBoxLayout>

using platform::RichTextBox;
using testsupport::drawnDocument;
using testsupport::ReferenceQuery;
using testsupport::setDrawnDocument;

namespace {

const QString AtEnd = "Find / Information / At End of text.";

// The find text goes in as passed, without trimming, so the rows for " cat " and for three spaces
// expect those spaces between the quotes.
QString cannotFind(const QString &findText)
{
    return "Find / Warning / Cannot find \"" + findText + "\".";
}

enum class Operation { FindNext, ReplaceNext, ReplaceAll };

// Lets the tests call the three operations with one argument list. FindNext makes no use of
// replacement and is run downwards here; the upward direction is covered by a row of
// findNext_data.
void run(Operation operation,
         const QString &findText,
         const QString &replacement,
         bool wholeWord,
         bool matchCase)
{
    switch (operation) {
    case Operation::FindNext:
        text_services::Module1::FindNext(findText, wholeWord, matchCase, true);
        return;
    case Operation::ReplaceNext:
        text_services::Module1::ReplaceNext(findText, replacement, wholeWord, matchCase);
        return;
    case Operation::ReplaceAll:
        text_services::Module1::ReplaceAll(findText, replacement, wholeWord, matchCase);
        return;
    }
}

// Makes box the target of the operations through a real Find or Replace dialog, as the menu
// commands do; at the end the dialog goes and the module state is empty again.
class SearchTarget
{
public:
    SearchTarget(RichTextBox &box, bool replaceDialog)
    {
        text_services::Module1::OpenFindReplace(replaceDialog ? 1 : 0, nullptr, &box);
    }
    // Tests declare the target after the box or the window that holds it, so this runs first and
    // the module state is reset while the box still exists.
    ~SearchTarget() { text_services::Module1::findReplaceState().reset(); }
    // A copy would reset the shared state in its own destructor while the first object still
    // counts on it.
    SearchTarget(const SearchTarget &) = delete;
    SearchTarget &operator=(const SearchTarget &) = delete;
};

// Makes box, holding the drawn document, the target of the operations.
[[nodiscard]] SearchTarget target(RichTextBox &box, const QString &drawn, bool replaceDialog)
{
    // Text and selection are set before the dialog opens, so the dialog already meets the box in
    // its starting state.
    setDrawnDocument(box, drawn);
    // The returned object is built directly in the caller's variable, which works without a copy
    // constructor. The caller has to keep it: a dropped result would be destroyed at once and
    // reset the state before the operation runs, hence [[nodiscard]].
    return SearchTarget(box, replaceDialog);
}

// Offsets where the pieces of a random text meet, so that a selection never splits a character.
QList<int> pieceBoundaries(const QStringList &pieces)
{
    // Starting with 0 keeps the list from being empty, so callers may pick an entry at random even
    // when there are no pieces. Pieces of 1, 2 and 1 units give 0, 1, 3, 4; offset 2, inside the
    // two-unit piece, is not offered.
    QList<int> boundaries = {0};
    for (const QString &piece : pieces)
        boundaries << boundaries.last() + int(piece.size());
    return boundaries;
}

QString formatProperties(const QTextFormat &format)
{
    QStringList properties;
    // QMap runs through its keys in ascending order, so equal formats give equal strings whatever
    // the order in which their properties were set.
    const QMap<int, QVariant> all = format.properties();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        // Which object a list is numbered differs between documents; what it is does not.
        if (it.key() == QTextFormat::ObjectIndex)
            continue;
        QString value;
        // QDebug can write variants of different types, such as colours, numbers and alignments,
        // with their type and value. The temporary ends with this statement, so value is complete
        // when the next one reads it.
        QDebug(&value) << it.value();
        properties << QString::number(it.key()) + "=" + value;
    }
    return properties.join(", ");
}

// Every paragraph with its format, the format of its mark and its list, and every run of text
// in one character format with that format: two documents that read alike here are alike.
QStringList everyFormat(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList *list = block.textList();
        // The item number tells one list from two neighbouring lists of the same format: two items
        // of one list read 0 and 1, two lists of one item each read 0 and 0.
        lines << "paragraph " + formatProperties(block.blockFormat()) + " / "
                     + formatProperties(block.charFormat()) + " / list "
                     + (list ? QString::number(list->itemNumber(block)) + " of "
                                   + formatProperties(list->format())
                             : QString("none"));
        for (auto it = block.begin(); !it.atEnd(); ++it)
            lines << "\"" + it.fragment().text() + "\" "
                         + formatProperties(it.fragment().charFormat());
    }
    return lines;
}

// The same random formatting on each box, between the characters at boundaries: character formats
// and links over ranges, alignments, lists and pictures, through the document as a load or the
// format commands leave them.
void formatAtRandom(QRandomGenerator &random,
                    const QList<int> &boundaries,
                    const QList<platform::RichTextBox *> &boxes)
{
    const auto boundary = [&] {
        return boundaries.at(random.bounded(int(boundaries.size())));
    };
    // Between 0 and 7 steps, so some rounds keep the plain text as it was set.
    for (int step = random.bounded(8); step > 0; --step) {
        const int kind = random.bounded(6);
        const int from = boundary();
        // A second boundary that lies before from is raised to it, which gives an empty range: 5
        // and then 2 become 5 to 5. Formatting at a bare caret is therefore tried as well.
        const int to = qMax(from, boundary());
        QTextCharFormat format;
        if (kind == 0)
            format.setFontWeight(QFont::Bold);
        else if (kind == 1)
            format.setForeground(QColor::fromRgb(random.bounded(0x1000000)));
        else if (kind == 2)
            format.setAnchorHref("http://example.com/" + QString::number(from));
        QTextBlockFormat alignment;
        alignment.setAlignment(random.bounded(2) ? Qt::AlignHCenter : Qt::AlignRight);
        QTextImageFormat picture;
        picture.setName("picture");
        picture.setWidth(8);
        // All random values of a step are drawn before this loop. A draw inside it would give the
        // second box another format than the first, and the later comparison of the boxes would
        // mean nothing.
        for (platform::RichTextBox *box : boxes) {
            QTextCursor cursor(box->document());
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            // Merging sets just the one property and keeps the others, so bold, colour and link
            // can pile up on the same characters in several steps. The alignment in contrast
            // replaces the block format of the paragraphs it touches.
            if (kind < 3)
                cursor.mergeCharFormat(format);
            else if (kind == 3)
                cursor.setBlockFormat(alignment);
            else if (kind == 4)
                cursor.createList(QTextListFormat::ListDisc);
            else
                cursor.insertImage(picture);
        }
    }
}

} // namespace

// Makes Operation usable as a test data column, which is stored in a QVariant. The macro
// specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Operation)

class SearchOperationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void findNext_data()
    {
        // Rows give their values in the order of these columns. The four flags in the middle share
        // one type, so two of them swapped still compile and run, as a different test.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("findText");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("replaceDialog");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("messages");

        const QStringList none;
        // clang-format off
        QTest::newRow("|the cat sat: from the very start")
            << "|the cat sat" << "cat" << false << false << true << false << "the [cat] sat"
            << none;
        // The caret stands at 11 and the one cat at 4, behind it. A search that wrapped around
        // would select it.
        QTest::newRow("the cat sat|: no wrap-around")
            << "the cat sat|" << "cat" << false << false << true << false << "the cat sat|"
            << QStringList{cannotFind("cat")};
        QTest::newRow("cat |cat cat: from the caret")
            << "cat |cat cat" << "cat" << false << false << true << false << "cat [cat] cat"
            << none;
        // The search goes on from the end of the selection, 7, and finds the cat at 8. From its
        // start, 4, it would select the same cat again and never move on.
        QTest::newRow("cat [cat] cat: the next occurrence")
            << "cat [cat] cat" << "cat" << false << false << true << false << "cat cat [cat]"
            << none;
        QTest::newRow("a[a]a: one character, the next one")
            << "a[a]a" << "a" << false << false << true << false << "aa[a]" << none;
        QTest::newRow("|aaaa: aa")
            << "|aaaa" << "aa" << false << false << true << false << "[aa]aa" << none;
        // Another aa begins at 1 but shares a character with the selection 0 to 2, so the expected
        // match is the one at 2.
        QTest::newRow("[aa]aa: the overlapping aa is skipped")
            << "[aa]aa" << "aa" << false << false << true << false << "aa[aa]" << none;
        QTest::newRow("|xABC: abc, case off")
            << "|xABC" << "abc" << false << false << true << false << "x[ABC]" << none;
        QTest::newRow("|xABC: abc, case on")
            << "|xABC" << "abc" << false << true << true << false << "|xABC"
            << QStringList{cannotFind("abc")};
        // The ß before the match must not shift it. ÄPFEL begins at 7; in a text upper-cased to
        // STRASSE, which is one unit longer, it would begin at 8 and the selection would be off by
        // one.
        QTest::newRow("|Straße ÄPFEL: äpfel, case off")
            << "|Straße ÄPFEL" << "äpfel" << false << false << true << false << "Straße [ÄPFEL]"
            << none;
        // Lower-casing Σ gives σ, which is not the ς typed at the end of the find text. The two
        // meet only when both sides are case folded.
        QTest::newRow("|ΟΔΟΣ: οδος, the final sigma folds too")
            << "|ΟΔΟΣ" << "οδος" << false << false << true << false << "[ΟΔΟΣ]" << none;
        QTest::newRow("|Äpfel: äpfel, case on")
            << "|Äpfel" << "äpfel" << false << true << true << false << "|Äpfel"
            << QStringList{cannotFind("äpfel")};
        QTest::newRow("|a cat,cat: a leading space must match")
            << "|a cat,cat" << " cat" << false << false << true << false << "a[ cat],cat" << none;
        QTest::newRow("|cat,cat cat: a trailing space must match")
            << "|cat,cat cat" << "cat " << false << false << true << false << "cat,[cat ]cat"
            << none;
        QTest::newRow("|dog: the message shows the spaces as typed")
            << "|dog" << " cat " << false << false << true << false << "|dog"
            << QStringList{cannotFind(" cat ")};
        QTest::newRow("|the cat sat: whole word selects the word alone")
            << "|the cat sat" << "cat" << true << false << true << false << "the [cat] sat" << none;
        QTest::newRow("|cat sat: whole word at the start of the document")
            << "|cat sat" << "cat" << true << false << true << false << "[cat] sat" << none;
        QTest::newRow("|the cat: whole word at the end of the document")
            << "|the cat" << "cat" << true << false << true << false << "the [cat]" << none;
        QTest::newRow("|(cat): whole word beside punctuation")
            << "|(cat)" << "cat" << true << false << true << false << "([cat])" << none;
        QTest::newRow("|a\\tcat\\tb: whole word beside tabs")
            << "|a\tcat\tb" << "cat" << true << false << true << false << "a\t[cat]\tb" << none;
        QTest::newRow("|a\\ncat\\nb: whole word beside line breaks")
            << "|a\ncat\nb" << "cat" << true << false << true << false << "a\n[cat]\nb" << none;
        // The letters cat occur at 3, 7, 12 and 17. The first follows a letter, the next two are
        // followed by an underscore and a digit, so 17 is the first whole word.
        QTest::newRow("|concat cat_ cat9 cat: whole word skips parts of words")
            << "|concat cat_ cat9 cat" << "cat" << true << false << true << false
            << "concat cat_ cat9 [cat]" << none;
        QTest::newRow("|écat caté cat: non-ASCII letters are word characters")
            << "|écat caté cat" << "cat" << true << false << true << false << "écat caté [cat]"
            << none;
        // The first cat ends at 3, right before the accent, which is no letter by itself but
        // changes the t. Counting it as part of the word leaves the cat at 5.
        QTest::newRow("|cat\u0301 cat: a combining accent belongs to the word")
            << "|cat\u0301 cat" << "cat" << true << false << true << false << "cat\u0301 [cat]"
            << none;
        // The letter takes two units, so the unit before the first cat is half of a surrogate
        // pair. Looked at alone it is no letter, and cat at 2 would pass as a whole word; the pair
        // has to be read together.
        QTest::newRow("|\U0001D400cat cat: a letter outside the first plane")
            << "|\U0001D400cat cat" << "cat" << true << false << true << false
            << "\U0001D400cat [cat]" << none;
        // The single space at 5 ends the selected word and also begins the boundary of the next
        // one. It must still count as that boundary although the search starts there.
        QTest::newRow("x [cat] cat y: whole word finds the adjacent match")
            << "x [cat] cat y" << "cat" << true << false << true << false << "x cat [cat] y"
            << none;
        QTest::newRow("|the cat: whole word trims the spaces typed around the word")
            << "|the cat" << "  cat  " << true << false << true << false << "the [cat]" << none;
        // Trimming leaves nothing to look for, which counts as not found instead of matching
        // everywhere. The message still shows the three spaces.
        QTest::newRow("|a   b: whole word of spaces alone finds nothing")
            << "|a   b" << "   " << true << false << true << false << "|a   b"
            << QStringList{cannotFind("   ")};
        QTest::newRow("|abc: an empty find text finds nothing")
            << "|abc" << "" << false << false << true << false << "|abc"
            << QStringList{cannotFind("")};
        // Going up ends in a notice, with the caret and the text left as they were, although cat
        // does occur in the text.
        QTest::newRow("|the cat: Up in the Find dialog")
            << "|the cat" << "cat" << false << false << false << false << "|the cat"
            << QStringList{"Find / Information / I DIDNT CODE A BACKWARDS SEARCH ;-)"};
        QTest::newRow("|the cat: the Replace dialog, without direction, searches forward")
            << "|the cat" << "cat" << false << false << false << true << "the [cat]" << none;
        // clang-format on
    }

    void findNext()
    {
        QFETCH(QString, before);
        QFETCH(QString, findText);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(bool, down);
        QFETCH(bool, replaceDialog);
        QFETCH(QString, after);
        QFETCH(QStringList, messages);

        RichTextBox box;
        // Holding the result in a variable keeps the dialog and the module state alive until the
        // test function ends.
        const SearchTarget searched = target(box, before, replaceDialog);
        testsupport::MessageBoxRecorder recorder;
        text_services::Module1::FindNext(findText, wholeWord, matchCase, down);
        // The drawn form holds text and selection together, so one comparison catches a wrong
        // replacement as well as a misplaced caret.
        QCOMPARE(drawnDocument(box), after);
        QCOMPARE(testsupport::shownMessages(recorder), messages);
    }

    void replaceNext_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("findText");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("messages");

        const QStringList none;
        const QStringList atEnd{AtEnd};
        // clang-format off
        QTest::newRow("the [cat] sat cat: replaced, the next one selected")
            << "the [cat] sat cat" << "cat" << "dog" << false << false << "the dog sat [cat]"
            << none;
        // After the replacement the caret stands behind dog, at 7. The lack of a further match is
        // reported with the end-of-text message, not with the "Cannot find" one that FindNext
        // uses.
        QTest::newRow("the [cat] sat: replaced, then the end")
            << "the [cat] sat" << "cat" << "dog" << false << false << "the dog| sat" << atEnd;
        QTest::newRow("|the cat: an empty selection replaces nothing")
            << "|the cat" << "cat" << "dog" << false << false << "the [cat]" << none;
        QTest::newRow("the cat|: an empty selection at the end")
            << "the cat|" << "cat" << "dog" << false << false << "the cat|" << atEnd;
        QTest::newRow("[the] cat: a selection that is no match is kept")
            << "[the] cat" << "cat" << "dog" << false << false << "the [cat]" << none;
        // The selection is longer than the find text and so no match itself. The search then
        // starts at its end, 7, and the cat inside is passed over without change.
        QTest::newRow("[the cat]: the whole document selected is kept")
            << "[the cat]" << "cat" << "dog" << false << false << "[the cat]" << atEnd;
        QTest::newRow("[CAT] cat: case on, the selection is no match")
            << "[CAT] cat" << "cat" << "dog" << false << true << "CAT [cat]" << none;
        QTest::newRow("[CAT] cat: case off, the selection is a match")
            << "[CAT] cat" << "cat" << "dog" << false << false << "dog [cat]" << none;
        QTest::newRow("the [cat] sat: whole word keeps the spaces")
            << "the [cat] sat" << "cat" << "dog" << true << false << "the dog| sat" << atEnd;
        // The selected letters equal the find text, but the n before them makes them part of a
        // word. Replacing therefore has to test the surroundings of the selection, not just its
        // content.
        QTest::newRow("con[cat] cat: whole word, a selection inside a word is no match")
            << "con[cat] cat" << "cat" << "dog" << true << false << "concat [cat]" << none;
        QTest::newRow("x [cat] cat y: whole word, the adjacent match is next")
            << "x [cat] cat y" << "cat" << "dog" << true << false << "x dog [cat] y" << none;
        // The inserted aa takes 0 to 2 and the search goes on from 2, where the old second a now
        // stands. Starting any earlier would select an inserted letter, and repeated replacing
        // would never end.
        QTest::newRow("[a]a: a by aa, the inserted text is not searched")
            << "[a]a" << "a" << "aa" << false << false << "aa[a]" << none;
        // With nothing inserted the search continues at 0, the place to which the second cat has
        // moved from 3.
        QTest::newRow("[cat]cat: an empty replacement deletes")
            << "[cat]cat" << "cat" << "" << false << false << "[cat]" << none;
        // clang-format on
    }

    void replaceNext()
    {
        QFETCH(QString, before);
        QFETCH(QString, findText);
        QFETCH(QString, replacement);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(QString, after);
        QFETCH(QStringList, messages);

        RichTextBox box;
        const SearchTarget searched = target(box, before, true);
        testsupport::MessageBoxRecorder recorder;
        text_services::Module1::ReplaceNext(findText, replacement, wholeWord, matchCase);
        QCOMPARE(drawnDocument(box), after);
        QCOMPARE(testsupport::shownMessages(recorder), messages);
    }

    void replaceAll_data()
    {
        // There is no column for messages, because the test expects the same single end-of-text
        // message for each row, even when nothing was replaced.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("findText");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("after");

        // clang-format off
        QTest::newRow("|a a a: a by b") << "|a a a" << "a" << "b" << false << false << "b b b|";
        QTest::newRow("a |a a: only after the caret")
            << "a |a a" << "a" << "b" << false << false << "a b b|";
        QTest::newRow("a a a|: nothing after the caret")
            << "a a a|" << "a" << "b" << false << false << "a a a|";
        // The three letters at 1, 3 and 5 become two each, so the text grows from 6 to 9 units.
        // Searching the inserted letters again would go on without end.
        QTest::newRow("|banana: a by aa, each once")
            << "|banana" << "a" << "aa" << false << false << "baanaanaa|";
        QTest::newRow("|Iiii: i by I, case off")
            << "|Iiii" << "i" << "I" << false << false << "IIII|";
        QTest::newRow("|A a: a by b, case on") << "|A a" << "a" << "b" << false << true << "A b|";
        // The caret stays where the last replacement ended, at 2 between b and c, and does not
        // move to the end of the text.
        QTest::newRow("|a-b-c: - deleted") << "|a-b-c" << "-" << "" << false << false << "ab|c";
        QTest::newRow("|a\\na: across paragraphs")
            << "|a\na" << "a" << "b" << false << false << "b\nb|";
        QTest::newRow("x [a] a: the selected match first")
            << "x [a] a" << "a" << "b" << false << false << "x b b|";
        // The search begins behind the selection, at 7, so the cat inside it stays and the one at
        // the end is replaced.
        QTest::newRow("[the cat] sat cat: a selection that is no match is kept")
            << "[the cat] sat cat" << "cat" << "dog" << false << false << "the cat sat dog|";
        QTest::newRow("[the cat]: the whole document selected is kept")
            << "[the cat]" << "cat" << "dog" << false << false << "[the cat]";
        QTest::newRow("|cat concat cat_ cat. (cat): whole word")
            << "|cat concat cat_ cat. (cat)" << "cat" << "dog" << true << false
            << "dog concat cat_ dog. (dog|)";
        // Only the letters go. The three spaces around the two words remain, and the caret stands
        // where the second word was, at 3.
        QTest::newRow("|a cat cat b: whole word deleted, the spaces kept")
            << "|a cat cat b" << "cat" << "" << true << false << "a  | b";
        // Word boundaries are judged on the text as already changed. Beforehand both hyphens are
        // free of letters, but once the first is an x the second follows a letter and no longer
        // counts as a whole word.
        QTest::newRow("|--: - by x whole word, the second - then follows a letter")
            << "|--" << "-" << "x" << true << false << "x|-";
        // The opposite case: at first the -a at 2 follows a letter and is no match. When the one
        // before it is deleted, it stands at 0 with nothing before it and matches, and so does the
        // third. Collecting all matches in advance would miss both.
        QTest::newRow("|-a-a-a: -a deleted whole word, each next -a then stands at the start")
            << "|-a-a-a" << "-a" << "" << true << false << "|";
        QTest::newRow("|abc: an empty find text")
            << "|abc" << "" << "x" << false << false << "|abc";
        QTest::newRow("|a  b: whole word of spaces alone")
            << "|a  b" << "  " << "x" << true << false << "|a  b";
        // clang-format on
    }

    void replaceAll()
    {
        QFETCH(QString, before);
        QFETCH(QString, findText);
        QFETCH(QString, replacement);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(QString, after);

        RichTextBox box;
        const SearchTarget searched = target(box, before, true);
        testsupport::MessageBoxRecorder recorder;
        text_services::Module1::ReplaceAll(findText, replacement, wholeWord, matchCase);
        QCOMPARE(drawnDocument(box), after);
        // Exactly one message is expected, so one per replacement, or none when nothing matched,
        // fails.
        QCOMPARE(testsupport::shownMessages(recorder), QStringList{AtEnd});
    }

    void selectAllThenReplaceKeepsTheDocument_data()
    {
        QTest::addColumn<Operation>("operation");
        // clang-format off
        QTest::newRow("Replace") << Operation::ReplaceNext;
        QTest::newRow("Replace All") << Operation::ReplaceAll;
        // clang-format on
    }

    void selectAllThenReplaceKeepsTheDocument()
    {
        QFETCH(Operation, operation);

        RichTextBox box;
        box.setText("the cat sat\non the mat");
        const SearchTarget searched(box, true);
        // The selection is made by the real key press, so that the test covers what a user gets
        // from Select All, and the next line confirms that it reaches the whole text.
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(box.SelLength(), int(box.Text().size()));
        testsupport::MessageBoxRecorder recorder;
        // The letters at occur three times, in cat, sat and mat, all inside the selection. The
        // search starts at its end and thus meets none of them.
        run(operation, "at", "og", false, false);
        QCOMPARE(drawnDocument(box), QString("[the cat sat\non the mat]"));
        QCOMPARE(testsupport::shownMessages(recorder), QStringList{AtEnd});
    }

    void oneUndoTakesBackReplaceAll()
    {
        RichTextBox box;
        box.setText("one cat, two cats\nand a cat");
        // This earlier edit is a step of its own on the undo stack. With it the test can tell
        // whether undoing Replace All stops at the right place or takes older work along.
        box.setSelStart(0);
        box.setSelLength(3);
        box.setSelText("One");
        box.setSelStart(0);
        const SearchTarget searched(box, true);
        testsupport::MessageBoxRecorder recorder;
        text_services::Module1::ReplaceAll("cat", "dog", false, false);
        QCOMPARE(box.Text(), QString("One dog, two dogs\nand a dog"));

        // One key press has to bring back all three matches, which lie in two paragraphs. The
        // second press then undoes the edit of the first word.
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.Text(), QString("One cat, two cats\nand a cat"));
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.Text(), QString("one cat, two cats\nand a cat"));
    }

    void replaceAllKeepsTheFormattingAroundMatches()
    {
        RichTextBox box;
        box.setText("a bold a plain a");
        box.setSelStart(2);
        box.setSelLength(4);
        box.setSelBold(true);
        box.setSelStart(0);
        const SearchTarget searched(box, true);
        testsupport::MessageBoxRecorder recorder;
        // Whole word is on because the a in "plain" would otherwise be replaced too.
        text_services::Module1::ReplaceAll("a", "xy", true, false);
        QCOMPARE(box.Text(), QString("xy bold xy plain xy"));
        box.setSelStart(3);
        box.setSelLength(4);
        QCOMPARE(box.SelBold(), std::optional<bool>(true));
        // The replaced text is 19 units long: the bold word has moved from 2 to 3, and the 11
        // units from 8 to the end must have stayed plain, the two later replacements included.
        box.setSelStart(8);
        box.setSelLength(11);
        QCOMPARE(box.SelBold(), std::optional<bool>(false));
    }

    // Matches of one paragraph in one format are replaced together; a format change between or
    // inside matches still keeps every character's format, and one undo takes it all back.
    void replaceAllKeepsFormatsWithinOneParagraph()
    {
        RichTextBox box;
        const QString text = "fox a fox b fox c fox d fox";
        box.setText(text);
        box.setSelStart(10); // "b fox c": bold in the middle of the paragraph
        box.setSelLength(7);
        box.setSelBold(true);
        box.setSelStart(26); // the "x" of the last match only
        box.setSelLength(1);
        box.setSelBold(true);
        box.setSelStart(0);
        const SearchTarget searched(box, true);
        testsupport::MessageBoxRecorder recorder;
        // Find text and replacement are both three units long, so the offsets of the bold ranges
        // stay valid after the replacement.
        text_services::Module1::ReplaceAll("fox", "cat", false, false);
        QCOMPARE(box.Text(), QString("cat a cat b cat c cat d cat"));
        // The last replacement takes the format of the end of its match, as SelText does.
        const QString bold = "          xxxxxxx       xxx";
        // The string has one character for each position, 10 plain, 7 bold, 7 plain and 3 bold, 27
        // in all. The last match had just its x bold, at 26, yet the whole new word from 24 to 26
        // is expected in bold.
        for (int position = 0; position < int(box.Text().size()); ++position) {
            box.setSelStart(position);
            box.setSelLength(1);
            QVERIFY2(box.SelBold() == std::optional<bool>(bold[position] == u'x'),
                     qPrintable(QString("position %1").arg(position)));
        }
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.Text(), text);
    }

    // In a table Find and Replace see the text as Text shows it, cells split by tabs and rows
    // by line ends, and select what they find at the offsets Text gives it.
    void findAndReplaceAcrossTableCells()
    {
        RichTextBox box;
        box.setTextRTF(
            "{\\rtf1 before\\par\\trowd\\cellx1000\\cellx2000"
            "\\pard\\intbl cat one\\cell cat two\\cell\\row"
            "\\trowd\\cellx1000\\cellx2000\\pard\\intbl cat three\\cell cat four\\cell\\row"
            "\\pard after cat}");
        const QString text = box.Text();
        // The offsets below come from this text, so its form is checked first: a tab between cells
        // and one line end after each row.
        QCOMPARE(text, QString("before\ncat one\tcat two\ncat three\tcat four\nafter cat"));
        box.setSelStart(0);
        const SearchTarget searched(box, true);
        testsupport::MessageBoxRecorder recorder;
        // Plain indexOf gives the expected offsets, 7, 15 and so on, while each FindNext continues
        // from the selection the previous one left. The two must stay in step through the cells
        // and beyond the table.
        for (qsizetype at = text.indexOf("cat"); at >= 0; at = text.indexOf("cat", at + 1)) {
            text_services::Module1::FindNext("cat", false, false, true);
            QCOMPARE(box.SelStart(), int(at));
            QCOMPARE(box.SelText(), QString("cat"));
        }
        // This find text begins at 11 in the first cell, covers the second one and ends in the
        // next row, so a match may cross a cell border and a row end.
        box.setSelStart(0);
        text_services::Module1::FindNext("one\tcat two\ncat", false, false, true);
        QCOMPARE(box.SelStart(), int(text.indexOf("one")));
        QCOMPARE(box.SelText(), QString("one\tcat two\ncat"));

        box.setSelStart(0);
        text_services::Module1::ReplaceAll("cat", "dog", false, false);
        // QString::replace changes the string it is called on, so it works on a copy of text.
        QCOMPARE(box.Text(), QString(text).replace("cat", "dog"));
        // The text alone would look the same if the table had been turned into lines with tabs;
        // the structure shows that the cells are still there.
        QCOMPARE(testsupport::documentStructure(*box.document()),
                 QStringList({"table 2x2",
                              "cell 0,0: dog one",
                              "cell 0,1: dog two",
                              "cell 1,0: dog three",
                              "cell 1,1: dog four"}));
    }

    void operationsGiveTheControlTheFocus_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("findText");
        // clang-format off
        QTest::newRow("Find Next, found") << Operation::FindNext << "cat";
        // When nothing is found a message comes up in between, and the box has to end up with the
        // focus all the same.
        QTest::newRow("Find Next, not found") << Operation::FindNext << "dog";
        QTest::newRow("Replace, found") << Operation::ReplaceNext << "cat";
        QTest::newRow("Replace, not found") << Operation::ReplaceNext << "dog";
        QTest::newRow("Replace All") << Operation::ReplaceAll << "cat";
        // clang-format on
    }

    void operationsGiveTheControlTheFocus()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, findText);

        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *other = new QLineEdit(&window);
        auto *box = new RichTextBox(&window);
        layout->addWidget(other);
        layout->addWidget(box);
        box->setText("the cat");
        other->setFocus();
        // The focus must start elsewhere, or the last check would pass without the operation doing
        // anything. The window is not shown, so its own focusWidget is asked, which keeps the
        // choice even for an inactive window.
        QCOMPARE(window.focusWidget(), other);

        // Find Next runs from the Find dialog, the two replacing operations from the Replace
        // dialog.
        const SearchTarget searched(*box, operation != Operation::FindNext);
        testsupport::MessageBoxRecorder recorder;
        run(operation, findText, "cow", false, false);
        QCOMPARE(window.focusWidget(), box);
    }

    // Replace All in formatted documents makes exactly the document that replacing match by match
    // with SelText makes, formats, paragraphs, lists and pictures alike, and one undo brings back
    // exactly the document before.
    void replaceAllFormatsAsReplacingOneByOne()
    {
        QRandomGenerator random(11);
        const QStringList &alphabet = testsupport::searchAlphabet();
        RichTextBox box;
        RichTextBox reference;
        // Only box is tied to the module. The reference box is changed by the test helpers alone,
        // and one target serves all rounds because the box stays the same.
        const SearchTarget searched(box, true);
        for (int round = 0; round < 400; ++round) {
            const QStringList pieces = testsupport::randomPieces(random, alphabet, 40);
            // The index may be one past the last piece, for which value returns an empty string.
            // Empty find texts are tried that way, and an empty list of pieces needs no special
            // case.
            QString findText = pieces.value(random.bounded(int(pieces.size()) + 1));
            if (random.bounded(3) == 0)
                findText += pieces.value(random.bounded(int(pieces.size()) + 1));
            const bool wholeWord = random.bounded(4) == 0;
            const bool matchCase = random.bounded(2) == 0;
            const QString replacement
                = random.bounded(4) == 0
                      ? QString()
                      : testsupport::randomPieces(random, alphabet, 3).join(QString());
            for (RichTextBox *target : {&box, &reference})
                target->setText(pieces.join(QString()));
            const QList<int> boundaries = pieceBoundaries(pieces);
            formatAtRandom(random, boundaries, {&box, &reference});
            const int start = boundaries.at(random.bounded(int(boundaries.size())));
            for (RichTextBox *target : {&box, &reference})
                target->setSelStart(start);
            // Taken after the random formatting and before the replacement, so the undo below must
            // restore the formats and not just the text.
            const QStringList before = everyFormat(*box.document());
            const QString textBefore = box.Text();

            testsupport::MessageBoxRecorder recorder;
            text_services::Module1::ReplaceAll(findText, replacement, wholeWord, matchCase);
            testsupport::referenceReplaceAll(
                reference, ReferenceQuery{findText, wholeWord, matchCase}, replacement);
            const QString context = QString("round %1, find \"%2\", replace by \"%3\"")
                                        .arg(round)
                                        .arg(findText, replacement);
            const QStringList got = everyFormat(*box.document());
            const QStringList expected = everyFormat(*reference.document());
            // Stops at the first line that differs, or at the end of the shorter list. value gives
            // an empty string there instead of failing, so the message can always name both sides.
            qsizetype differs = 0;
            while (differs < qMin(got.size(), expected.size()) && got[differs] == expected[differs])
                ++differs;
            QVERIFY2(got == expected,
                     qPrintable(context + ": " + got.value(differs) + " instead of "
                                + expected.value(differs)));
            QCOMPARE(box.SelStart(), reference.SelStart());
            QCOMPARE(box.SelLength(), 0);
            // With no match Replace All leaves no undo step of its own, and undoing would take
            // back the random formatting instead. Rounds that put in the same text again are
            // passed over too.
            if (box.Text() == textBefore)
                continue;
            box.document()->undo();
            QVERIFY2(everyFormat(*box.document()) == before, qPrintable(context));
        }
    }

    void operationsAgreeWithLiteralReference_data()
    {
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        // clang-format off
        QTest::newRow("case off") << false << false;
        QTest::newRow("match case") << false << true;
        QTest::newRow("whole word") << true << false;
        QTest::newRow("whole word, match case") << true << true;
        // clang-format on
    }

    // Random documents, find texts, replacements and selections, each operation against its
    // literal form in the tests.
    void operationsAgreeWithLiteralReference()
    {
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);

        // The four rows get the seeds 7 to 10, so each has its own documents and the same ones on
        // every run.
        QRandomGenerator random(quint32(7 + 2 * int(wholeWord) + int(matchCase)));
        const QStringList &alphabet = testsupport::searchAlphabet();
        RichTextBox box;
        RichTextBox reference;
        const SearchTarget searched(box, true);
        for (int round = 0; round < 1000; ++round) {
            const QStringList pieces = testsupport::randomPieces(random, alphabet, 24);
            const QString text = pieces.join(QString());
            const QList<int> boundaries = pieceBoundaries(pieces);
            const auto boundary = [&] {
                return boundaries.at(random.bounded(int(boundaries.size())));
            };

            QString findText;
            // Kinds 0 to 4 take pieces of the text, so that matches are common; 5 to 7 take random
            // ones, as do 0 to 4 when the text is empty. Kind 8 puts a space on both sides, which
            // whole word search trims, and 9 leaves the find text empty.
            const int findKind = random.bounded(10);
            if (findKind < 5 && !pieces.isEmpty())
                findText = pieces.mid(random.bounded(int(pieces.size())), 1 + random.bounded(3))
                               .join(QString());
            else if (findKind < 8)
                findText = testsupport::randomPieces(random, alphabet, 2).join(QString());
            else if (findKind == 8)
                findText = " " + pieces.value(random.bounded(int(pieces.size()) + 1)) + " ";
            const ReferenceQuery query{findText, wholeWord, matchCase};

            QString replacement = testsupport::randomPieces(random, alphabet, 3).join(QString());
            // Deletes in one case of four and puts the find text at the front or the back in two
            // others. A search that looked into what it had just inserted would show itself there.
            if (const int replacementKind = random.bounded(4); replacementKind == 0)
                replacement.clear();
            else if (replacementKind == 1)
                replacement = findText + replacement;
            else if (replacementKind == 2)
                replacement += findText;

            int start = boundary();
            int length = 0;
            // Kind 0 leaves a bare caret, 1 selects between two boundaries, and 2 tries to select
            // a real match, which random boundaries would seldom hit.
            if (const int selectionKind = random.bounded(3); selectionKind == 1) {
                const int end = boundary();
                // The length has to be taken before start moves. With start 5 and end 2 it is 3;
                // after start had become 2 it would come out as 0.
                length = std::abs(end - start);
                start = std::min(start, end);
            } else if (selectionKind == 2) {
                if (const std::optional<int> match
                    = testsupport::referenceFind(text, start, query)) {
                    start = *match;
                    length = int(findText.size());
                    // The match may be shorter than the find text: in whole word search " cat "
                    // has five units but matches three. If the range of that length is no match, a
                    // caret at the start of the match is used instead.
                    length = testsupport::referenceIsMatch(text, start, length, query) ? length : 0;
                }
            }

            for (const Operation operation :
                 {Operation::FindNext, Operation::ReplaceNext, Operation::ReplaceAll}) {
                // The operation before has changed both boxes, so text and selection are set again
                // and all three start from the same state.
                for (RichTextBox *target : {&box, &reference}) {
                    target->setText(text);
                    target->setSelStart(start);
                    target->setSelLength(length);
                }
                const QString before = drawnDocument(box);
                // A new recorder for each operation keeps the messages of the one before out of
                // the comparison.
                testsupport::MessageBoxRecorder recorder;
                run(operation, findText, replacement, wholeWord, matchCase);
                QStringList expectedMessages;
                // The reference does the same step on the second box, and its result also tells
                // which message is due: FindNext and ReplaceNext expect one when it finds nothing
                // further, while ReplaceAll expects one in any case.
                switch (operation) {
                case Operation::FindNext:
                    if (!testsupport::referenceFindNext(reference, query))
                        expectedMessages << cannotFind(findText);
                    break;
                case Operation::ReplaceNext:
                    if (!testsupport::referenceReplaceNext(reference, query, replacement))
                        expectedMessages << AtEnd;
                    break;
                case Operation::ReplaceAll:
                    testsupport::referenceReplaceAll(reference, query, replacement);
                    expectedMessages << AtEnd;
                    break;
                }
                // The three strings go into one arg call, which fills their places in a single
                // pass. With separate calls a % and digit inside the document text could be taken
                // for the next place to fill.
                const QString context
                    = QString("operation %1 on \"%2\", find \"%3\", replace by \"%4\"")
                          .arg(int(operation))
                          .arg(before, findText, replacement);
                QVERIFY2(drawnDocument(box) == drawnDocument(reference),
                         qPrintable(context + ": got \"" + drawnDocument(box) + "\", expected \""
                                    + drawnDocument(reference) + "\""));
                QVERIFY2(testsupport::shownMessages(recorder) == expectedMessages,
                         qPrintable(context));
            }
        }
    }
};

// RichTextBox and the dialogs are widgets and need a full QApplication, which this main provides.
QTEST_MAIN(SearchOperationsTest)
#include "search_operations_test.moc"
