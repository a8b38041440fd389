/*
 * Checks which toolbar buttons are pressed, raised or mixed as the selection moves over
 * differently formatted text. Each test fills a window through writeDocument(), moves the
 * selection with select() or with keys, and reads the result back as lists of button keys from
 * pressed() and mixed(). History counts: a button that turns mixed keeps the value it had before,
 * so a test often makes one selection first to set that value and then the one it checks.
 */
#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"
#include "platform/toolbar/toolbar.h"
#include "support/test_support.h"

#include <QTest>
#include <QTextBlockFormat>
#include <QTextCursor>

using editor::EditorWindow;
using platform::ButtonValue;

namespace {

// Counted in characters, with each paragraph break as one: "aaa" is 0 to 2, its break 3, "bbb"
// starts at 4, "ccc" at 8 and "ddd" at 12. So {2, 3} covers the last a, the break and the first b.
// Length 0 is a caret.
struct Range
{
    int start = 0;
    int length = 0;
};

// "aaa\nbbb\nccc\nddd": paragraphs aligned left, centred, right and justified; "aaa" italic,
// "bbb" and the first two c's bold.
void writeDocument(platform::RichTextBox *text1)
{
    text1->setText("aaa\nbbb\nccc\nddd");
    QTextCursor cursor(text1->document());
    const Qt::Alignment alignments[]
        = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    // The cursor starts in the first paragraph and moves on after each one. After the fourth there
    // is no next block, and the last move does nothing.
    for (Qt::Alignment alignment : alignments) {
        QTextBlockFormat format;
        format.setAlignment(alignment);
        cursor.setBlockFormat(format);
        cursor.movePosition(QTextCursor::NextBlock);
    }
    // Merging sets only the properties held in charFormat and leaves the rest of the span's format
    // alone.
    const auto format = [text1](Range range, const QTextCharFormat &charFormat) {
        QTextCursor span(text1->document());
        span.setPosition(range.start);
        span.setPosition(range.start + range.length, QTextCursor::KeepAnchor);
        span.mergeCharFormat(charFormat);
    };
    QTextCharFormat italic;
    italic.setFontItalic(true);
    format({0, 3}, italic);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    format({4, 3}, bold);
    // Leaves the third c plain, so "ccc" as a whole is mixed. A caret at 10 follows a bold c, one
    // at 11 follows the plain one.
    format({8, 2}, bold);
}

// In one step, so that the buttons follow this selection alone and not its start on the way.
void select(platform::RichTextBox *text1, Range range)
{
    // A separate cursor on the same document: moving it does not touch the visible selection until
    // it is handed to setTextCursor().
    QTextCursor cursor(text1->document());
    cursor.setPosition(range.start);
    cursor.setPosition(range.start + range.length, QTextCursor::KeepAnchor);
    text1->setTextCursor(cursor);
}

// The keys come in the order of keyedButtons(), and the expected lists must keep to it: {"center",
// "bold"}, not the other way round.
template<typename Predicate>
QStringList keysWhere(const platform::Toolbar *toolbar1, Predicate predicate)
{
    QStringList keys;
    for (const platform::ToolbarButton *button : toolbar1->keyedButtons()) {
        if (predicate(*button))
            keys << button->Key();
    }
    return keys;
}

// Looks at the value alone, so a button that is mixed and pressed appears both here and in
// mixed().
QStringList pressed(const platform::Toolbar *toolbar1)
{
    return keysWhere(toolbar1, [](const platform::ToolbarButton &button) {
        return button.Value() == ButtonValue::Pressed;
    });
}

QStringList mixed(const platform::Toolbar *toolbar1)
{
    return keysWhere(toolbar1,
                     [](const platform::ToolbarButton &button) { return button.MixedState(); });
}

} // namespace

class ToolbarSelectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    // "before" sets the state the buttons come from, and "selection" is the one whose result is
    // checked.
    void buttonsFollowTheSelection_data()
    {
        QTest::addColumn<Range>("before");
        QTest::addColumn<Range>("selection");
        QTest::addColumn<QStringList>("pressed");
        QTest::addColumn<QStringList>("mixed");

        const Range start{0, 0};
        QTest::newRow("[aaa]: left, italic")
            << start << Range{0, 3} << QStringList{"left", "italic"} << QStringList{};
        QTest::newRow("b[b]b: centre, bold")
            << start << Range{5, 1} << QStringList{"center", "bold"} << QStringList{};
        QTest::newRow("cc|c caret: right, bold")
            << start << Range{10, 0} << QStringList{"right", "bold"} << QStringList{};
        // The earlier selection presses "center" and "bold", so the empty list shows that both are
        // raised again.
        QTest::newRow("d[d]d: justified, no alignment button")
            << Range{5, 1} << Range{13, 1} << QStringList{} << QStringList{};
        // Here a is italic and b is bold, so both buttons turn mixed. Only "bold" was pressed
        // before, so only it stays pressed; the next row makes the same selection after an italic
        // one and gets the opposite.
        QTest::newRow("after b[b]b, aa[a\\nb]bb: all alignments raised, bold mixed and pressed")
            << Range{5, 1} << Range{2, 3} << QStringList{"bold"} << QStringList{"bold", "italic"};
        QTest::newRow("after [a]aa, aa[a\\nb]bb: italic mixed and pressed")
            << Range{0, 1} << Range{2, 3} << QStringList{"italic"} << QStringList{"bold", "italic"};
        QTest::newRow("after aa[a\\nb]bb, [bbb]: bold pressed, no longer mixed")
            << Range{2, 3} << Range{4, 3} << QStringList{"center", "bold"} << QStringList{};
        QTest::newRow("after aa[a\\nb]bb, [ddd]: bold raised, no longer mixed")
            << Range{2, 3} << Range{12, 3} << QStringList{} << QStringList{};
        // Characters 4 to 10 hold five bold letters and a plain c. "bold" was raised at the start,
        // so it turns mixed without being pressed.
        QTest::newRow("[bbb\\nccc]: centre and right differ")
            << start << Range{4, 7} << QStringList{} << QStringList{"bold"};
    }

    void buttonsFollowTheSelection()
    {
        QFETCH(Range, before);
        QFETCH(Range, selection);
        QFETCH(QStringList, pressed);
        QFETCH(QStringList, mixed);

        // The window is not shown: select() works on the text cursor directly and needs neither
        // focus nor key events.
        EditorWindow window;
        platform::RichTextBox *text1 = window.text1();
        writeDocument(text1);
        select(text1, before);
        select(text1, selection);
        // The fetched variables hide the helper functions of the same names, hence the leading
        // colons.
        QCOMPARE(::pressed(window.toolbar1()), pressed);
        QCOMPARE(::mixed(window.toolbar1()), mixed);
    }

    // Every row starts with "center" and "bold" pressed. An alignment key swaps the alignment
    // button and leaves "bold"; the character keys leave both.
    void menuAlignmentCommandsPressTheirButtonOnly_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("pressed");

        QTest::newRow("Ctrl+L presses left") << int(Qt::Key_L) << QStringList{"left", "bold"};
        QTest::newRow("Ctrl+C presses center") << int(Qt::Key_C) << QStringList{"center", "bold"};
        QTest::newRow("Ctrl+R presses right") << int(Qt::Key_R) << QStringList{"right", "bold"};
        QTest::newRow("Ctrl+B touches no button")
            << int(Qt::Key_B) << QStringList{"center", "bold"};
        QTest::newRow("Ctrl+I touches no button")
            << int(Qt::Key_I) << QStringList{"center", "bold"};
        QTest::newRow("Ctrl+U touches no button")
            << int(Qt::Key_U) << QStringList{"center", "bold"};
    }

    void menuAlignmentCommandsPressTheirButtonOnly()
    {
        QFETCH(int, key);
        QFETCH(QStringList, pressed);

        EditorWindow window;
        window.makeVisible();
        // Shortcuts are matched only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        platform::RichTextBox *text1 = window.text1();
        writeDocument(text1);
        // aa[a\nb]bb after b[b]b: bold and italic mixed, bold pressed underneath.
        select(text1, {5, 1});
        select(text1, {2, 3});
        platform::Toolbar *toolbar1 = window.toolbar1();
        // The selection spans a left and a centred paragraph, so no alignment button is pressed by
        // itself. Pressing "center" by hand shows whether a command raises it or leaves it.
        toolbar1->Buttons("center")->setValue(ButtonValue::Pressed);
        const QString before = text1->TextRTF();

        QTest::keyClick(text1, Qt::Key(key), Qt::ControlModifier);
        // Shows that the command reached the document; without this, unchanged buttons could also
        // mean that the key was ignored.
        QVERIFY(text1->TextRTF() != before);
        QCOMPARE(::pressed(toolbar1), pressed);
        // Both stay mixed in every row, even where the key has just changed the character format
        // of the selection.
        QCOMPARE(::mixed(toolbar1), QStringList({"bold", "italic"}));
    }

    void buttonsFollowTheCaretMovedByKeys()
    {
        EditorWindow window;
        window.makeVisible();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        platform::RichTextBox *text1 = window.text1();
        writeDocument(text1);
        select(text1, {0, 0});

        // The caret goes from the start of "aaa" into "bbb", which is centred and bold.
        QTest::keyClick(text1, Qt::Key_Down);
        QCOMPARE(pressed(window.toolbar1()), QStringList({"center", "bold"}));
        QTest::keyClick(text1, Qt::Key_Down);
        // The end of "ccc" is behind its plain third c, so "bold" is raised there.
        QTest::keyClick(text1, Qt::Key_End);
        QCOMPARE(pressed(window.toolbar1()), QStringList{"right"});
        // Extends the selection up into the centred paragraph: the alignments now differ, and
        // "ccc" brings both bold and plain letters. "bold" was raised before, so it is mixed but
        // not pressed.
        QTest::keyClick(text1, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(pressed(window.toolbar1()), QStringList{});
        QCOMPARE(mixed(window.toolbar1()), QStringList{"bold"});
    }
};

QTEST_MAIN(ToolbarSelectionTest)
#include "toolbar_selection_test.moc"
