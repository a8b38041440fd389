/*
 * Clicks the buttons of a shown EditorWindow and checks what happens to the text, the files, the
 * settings and the toolbar itself. Dialogs run inside the click, so their answers are prepared
 * beforehand: file dialogs through a ScriptedCommonDialog handed to the window, the customize
 * dialog through a ModalDialogScript whose steps run in turn. The settings connect customize,
 * which saves an arrangement, with restore, which reads it back, and they are emptied before each
 * test. The text tests share a sentence with one bold word, which shows whether formatting
 * survived as well as text.
 */
#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"
#include "platform/toolbar/toolbar.h"
#include "platform/toolbar/toolbar_customize_dialog.h"
#include "support/modal_dialog_script.h"
#include "support/scripted_common_dialog.h"
#include "support/test_support.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextCursor>

#include <memory>

using editor::EditorWindow;
using platform::Alignment;
using platform::ButtonValue;
using testsupport::ScriptedCommonDialog;

namespace {

// Keys in toolbar order, in the form arrangement() returns them; an empty string stands for a
// separator.
const QStringList BuiltIn = {"open",
                             "save",
                             "",
                             "left",
                             "center",
                             "right",
                             "",
                             "bold",
                             "italic",
                             "",
                             "customize",
                             "restore"};

// Works on its own copy, so BuiltIn stays as it is. Only the first match goes, which matters for
// the empty key that several separators share.
QStringList without(QStringList arrangement, const QString &key)
{
    arrangement.removeOne(key);
    return arrangement;
}

// Returns null when the window does not appear in time, so callers check the result before using
// it. The check cannot be a QVERIFY here, because that needs a function returning nothing.
std::unique_ptr<EditorWindow> shownEditor(std::unique_ptr<ScriptedCommonDialog> dialog = nullptr)
{
    // The window takes over the dialog. A test that wants to script it keeps a plain pointer,
    // which must not be used after the window is gone.
    auto window = std::make_unique<EditorWindow>(std::move(dialog));
    window->makeVisible();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void click(const EditorWindow &window, const QString &key)
{
    // Without a position the click lands in the middle of the button, which therefore has to exist
    // and be laid out.
    QTest::mouseClick(window.toolbar1()->Buttons(key), Qt::LeftButton);
}

// A step that takes the button listed by description off the toolbar, then closes the dialog.
testsupport::ModalDialogScript::Step removing(const platform::Toolbar *toolbar1,
                                              const QString &description)
{
    // The description is copied into the step, which runs only later, when the dialog opens. A
    // failed check inside ends the step, not the test that started it.
    return [toolbar1, description](QWidget *dialog) {
        QVERIFY(qobject_cast<platform::ToolbarCustomizeDialog *>(dialog));
        // Customizing by the user is on while the dialog is open.
        QVERIFY(toolbar1->AllowCustomize());
        auto *current = dialog->findChild<QListWidget *>("currentButtons");
        const QList<QListWidgetItem *> found = current->findItems(description, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        // The remove button works on the current item, so the item is chosen first.
        current->setCurrentItem(found.first());
        QTest::mouseClick(dialog->findChild<QPushButton *>("remove"), Qt::LeftButton);
        // Closing the dialog ends its modal loop; until then the click that opened it does not
        // return.
        QTest::mouseClick(dialog->findChild<QPushButton *>("close"), Qt::LeftButton);
    };
}

// "Keep [this] safe", its middle word bold.
void writeBoldWord(platform::RichTextBox &text1)
{
    text1.setText("Keep this safe");
    // "Keep " takes positions 0 to 4, so "this" covers 5 to 8.
    text1.setSelStart(5);
    text1.setSelLength(4);
    text1.setSelBold(true);
    // Leaves a bare caret, so that the tests start without a selection.
    text1.setSelLength(0);
}

// Checks the words at 0, 5 and 10, each four letters long and formatted alike throughout, so
// SelBold has a definite answer for each. The selection is moved on the way and ends on the last
// word.
void verifyBoldWord(platform::RichTextBox &text1)
{
    QCOMPARE(text1.Text(), QString("Keep this safe"));
    const std::pair<int, bool> spans[] = {{0, false}, {5, true}, {10, false}};
    for (const auto &[start, bold] : spans) {
        text1.setSelStart(start);
        text1.setSelLength(4);
        QCOMPARE(text1.SelBold(), std::optional<bool>(bold));
    }
}

// A file that cannot be opened reads as empty, which then fails the caller's comparison with the
// expected text.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test opens its own window, and a second one where a restart is played through. Apart from
// files, only the settings outlast a window.
class ToolbarClickTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }
    // Runs before each test and each data row; otherwise an arrangement saved by one would be
    // restored by the next.
    void init() { QSettings().clear(); }

    void alignmentButtonsAlignTheSelection_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Alignment>("alignment");

        QTest::newRow("left") << "left" << Alignment::Left;
        QTest::newRow("center") << "center" << Alignment::Center;
        QTest::newRow("right") << "right" << Alignment::Right;
    }

    void alignmentButtonsAlignTheSelection()
    {
        QFETCH(QString, key);
        QFETCH(Alignment, alignment);

        const auto window = shownEditor();
        QVERIFY(window);
        platform::RichTextBox *text1 = window->text1();
        text1->setText("one\ntwo\nthree");
        // Positions 1 to 5 hold "ne", the line break and "tw": parts of the first two paragraphs
        // and nothing of the third.
        text1->setSelStart(1);
        text1->setSelLength(5);
        // Start from another alignment, so the click has something to change.
        text1->setSelAlignment(alignment == Alignment::Right ? Alignment::Center
                                                             : Alignment::Right);

        click(*window, key);
        // The three buttons form a group, so pressing one has to raise the others.
        for (const char *each : {"left", "center", "right"}) {
            QCOMPARE(window->toolbar1()->Buttons(each)->Value(),
                     each == key ? ButtonValue::Pressed : ButtonValue::Unpressed);
        }
        QCOMPARE(text1->SelAlignment(), std::optional<Alignment>(alignment));
        // The click must not disturb the selection, which the user may want to format further.
        QCOMPARE(text1->SelText(), QString("ne\ntw"));
        // Position 9 lies in "three", outside the selection, where the alignment must still be the
        // initial one.
        text1->setSelStart(9);
        QCOMPARE(text1->SelAlignment(), std::optional<Alignment>(Alignment::Left));
    }

    void boldAndItalicButtonsToggleTheSelection_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("before"); // where the caret stood first; -1: nowhere
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("on");

        // "aaaa bbbb", the b's bold and italic.
        QTest::newRow("[bbbb] wholly bold: off") << "bold" << -1 << 5 << 4 << false;
        QTest::newRow("[aaaa] not bold: on") << "bold" << -1 << 0 << 4 << true;
        // Positions 2 to 6 hold "aa bb", half plain and half bold. This row comes to that
        // selection from a caret among the bold letters and the next from one among the plain
        // letters; both must end with all of it bold.
        QTest::newRow("aa[aa bb]bb mixed, pressed: on for all") << "bold" << 6 << 2 << 5 << true;
        QTest::newRow("aa[aa bb]bb mixed, raised: on for all") << "bold" << 1 << 2 << 5 << true;
        // With nothing selected the click changes the format for text typed next, here inside a
        // bold word.
        QTest::newRow("bb|bb caret: typing not bold") << "bold" << -1 << 7 << 0 << false;
        QTest::newRow("[bbbb] wholly italic: off") << "italic" << -1 << 5 << 4 << false;
        QTest::newRow("aa[aa bb]bb mixed italic, pressed: on for all")
            << "italic" << 6 << 2 << 5 << true;
    }

    void boldAndItalicButtonsToggleTheSelection()
    {
        QFETCH(QString, key);
        QFETCH(int, before);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(bool, on);

        const auto window = shownEditor();
        QVERIFY(window);
        platform::RichTextBox *text1 = window->text1();
        text1->setText("aaaa bbbb");
        text1->setSelStart(5);
        text1->setSelLength(4);
        text1->setSelBold(true);
        text1->setSelItalic(true);
        // Moves the caret first, so that the button has taken on the state of that place before
        // the real selection is made.
        if (before >= 0)
            text1->setSelStart(before);
        // Anchor and end are set on a separate cursor and applied at once. Going through
        // setSelStart would first put a bare caret at the start and change the button's state on
        // the way.
        QTextCursor selection(text1->document());
        selection.setPosition(start);
        selection.setPosition(start + length, QTextCursor::KeepAnchor);
        text1->setTextCursor(selection);
        platform::ToolbarButton *button = window->toolbar1()->Buttons(key);
        // Only the rows of length 5 select both formats; the others lie within one.
        QCOMPARE(button->MixedState(), length == 5);

        click(*window, key);
        const auto state = key == "bold" ? text1->SelBold() : text1->SelItalic();
        QCOMPARE(state, std::optional<bool>(on));
        QCOMPARE(text1->SelStart(), start);
        QCOMPARE(text1->SelLength(), length);
        QVERIFY(!button->MixedState());
        QCOMPARE(button->Value(), on ? ButtonValue::Pressed : ButtonValue::Unpressed);
        // The other attribute is left alone.
        const auto other = key == "bold" ? text1->SelItalic() : text1->SelBold();
        // A mixed selection stays mixed in the attribute not clicked, so it still has no single
        // value; the uniform ones keep theirs.
        QCOMPARE(other.has_value(), length != 5);
    }

    void saveButtonWritesRichTextWhateverTheFileType_data()
    {
        QTest::addColumn<bool>("button"); // false: Save As... of the File menu
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<bool>("richText");

        QTest::newRow("save button, RTF file type") << true << 1 << true;
        QTest::newRow("save button, TXT file type: still rich text") << true << 2 << true;
        QTest::newRow("save button, All files type: still rich text") << true << 10 << true;
        QTest::newRow("Save As, TXT file type: plain text") << false << 2 << false;
    }

    // Both ways of saving are confirmed with the same file name, so the contents can differ only
    // by the way taken and the file type selected.
    void saveButtonWritesRichTextWhateverTheFileType()
    {
        QFETCH(bool, button);
        QFETCH(int, filterIndex);
        QFETCH(bool, richText);

        testsupport::TemporaryWorkingDirectory folder;
        // The name ends in .txt in all rows, so rich text in the file cannot come from its
        // extension.
        const QString path = folder.filePath("letter.txt");
        auto scripted = std::make_unique<ScriptedCommonDialog>();
        // Taken before the move below, after which the unique_ptr is empty.
        ScriptedCommonDialog *dialog = scripted.get();
        const auto window = shownEditor(std::move(scripted));
        QVERIFY(window);
        writeBoldWord(*window->text1());
        // Queued before the click, because the dialog asks for its answer while the click is still
        // running.
        dialog->confirmFile(path, filterIndex);

        if (button)
            click(*window, "save");
        else
            window->findChild<QAction *>("mnusave")->trigger();
        QCOMPARE(dialog->shown().size(), size_t(1));
        QCOMPARE(dialog->shown().front().kind, ScriptedCommonDialog::Kind::Save);

        const QByteArray written = contentsOf(path);
        QCOMPARE(written.startsWith("{\\rtf"), richText);
        if (!richText) {
            // Trimmed, so a line break at the end of the plain text makes no difference.
            QCOMPARE(written.trimmed(), QByteArray("Keep this safe"));
            return;
        }
        // Read back into a fresh control, which checks the formatting without tying the test to
        // the exact bytes written.
        platform::RichTextBox reread;
        QVERIFY(reread.LoadFile(path, platform::FileFormat::RichText));
        verifyBoldWord(reread);
    }

    void openButtonReadsRichTextAndProposesItsFileToSave()
    {
        testsupport::TemporaryWorkingDirectory folder;
        const QString path = folder.filePath("letter.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The space after a control word only ends that word, so this reads as "Keep this safe"
        // with "this" bold, the sentence verifyBoldWord expects.
        file.write("{\\rtf1\\ansi Keep {\\b this} safe}");
        // Closing writes out the buffered text before the window reads the file.
        file.close();
        auto scripted = std::make_unique<ScriptedCommonDialog>();
        ScriptedCommonDialog *dialog = scripted.get();
        const auto window = shownEditor(std::move(scripted));
        QVERIFY(window);
        window->text1()->setText("replaced");

        // The TXT type selected makes no difference: the file is read as rich text.
        dialog->confirmFile(path, 2);
        click(*window, "open");
        verifyBoldWord(*window->text1());

        // The shared dialog component proposes the file and type chosen last.
        dialog->cancelNext();
        // The save is cancelled, since only what the dialog proposes matters here.
        click(*window, "save");
        QCOMPARE(dialog->shown().back().kind, ScriptedCommonDialog::Kind::Save);
        QCOMPARE(dialog->shown().back().fileName, path);
        QCOMPARE(dialog->shown().back().filterIndex, 2);
        // One answer was queued for opening and one for saving; a leftover would mean that a
        // dialog never appeared.
        QVERIFY(dialog->allAnswersUsed());
    }

    void openAndSaveButtonsFailWithoutLosingAnything_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("answer");  // "cancel", or the file name confirmed
        QTest::addColumn<QString>("message"); // how the message starts; empty: none

        QTest::newRow("open, cancelled") << "open"
                                         << "cancel"
                                         << "";
        QTest::newRow("save, cancelled") << "save"
                                         << "cancel"
                                         << "";
        QTest::newRow("open, a missing file") << "open"
                                              << "missing.rtf"
                                              << "Cannot open";
        QTest::newRow("save, into a missing folder") << "save"
                                                     << "no/such/folder/letter.rtf"
                                                     << "Cannot save";
    }

    // Whatever goes wrong, the document keeps its text and formatting and the folder stays empty.
    // A cancelled dialog passes silently, while a real failure gives exactly one message.
    void openAndSaveButtonsFailWithoutLosingAnything()
    {
        QFETCH(QString, key);
        QFETCH(QString, answer);
        QFETCH(QString, message);

        testsupport::TemporaryWorkingDirectory folder;
        testsupport::MessageBoxRecorder messages;
        auto scripted = std::make_unique<ScriptedCommonDialog>();
        ScriptedCommonDialog *dialog = scripted.get();
        const auto window = shownEditor(std::move(scripted));
        QVERIFY(window);
        writeBoldWord(*window->text1());
        if (answer == "cancel")
            dialog->cancelNext();
        else
            dialog->confirmFile(folder.filePath(answer), 1);

        click(*window, key);
        verifyBoldWord(*window->text1());
        // Looks for leftovers of a failed save, such as a half-written file or a folder created on
        // the way.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{});
        if (message.isEmpty()) {
            QVERIFY(messages.calls().empty());
        } else {
            QCOMPARE(messages.calls().size(), size_t(1));
            QVERIFY(messages.calls().front().text.startsWith(message));
            QCOMPARE(messages.calls().front().title, QString("Ostrel Edit"));
        }
    }

    // Adds buttons whose keys nearly match those with an action, differing in case or by a
    // trailing space, and "justify", which has a picture but no action. Clicking them must do
    // nothing.
    void keysAreComparedExactly()
    {
        auto scripted = std::make_unique<ScriptedCommonDialog>();
        ScriptedCommonDialog *dialog = scripted.get();
        const auto window = shownEditor(std::move(scripted));
        QVERIFY(window);
        platform::RichTextBox *text1 = window->text1();
        text1->setText("left alone");
        text1->setSelStart(0);
        text1->setSelLength(4);
        // The rich text holds formatting as well as words, so a stray bold or centred paragraph
        // would show up too.
        const QString before = text1->TextRTF();
        for (const char *key : {"Open", "SAVE", "bold ", "Center", "justify"})
            window->toolbar1()->addButton(key, platform::ButtonStyle::Default);
        // New buttons are shown with the next layout, and a click needs them in place. The last
        // one added is the one waited for.
        QTRY_VERIFY(window->toolbar1()->Buttons("justify")->isVisible());

        for (const char *key : {"Open", "SAVE", "bold ", "Center", "justify"})
            click(*window, key);
        QVERIFY(dialog->shown().empty());
        QCOMPARE(text1->TextRTF(), before);
        QCOMPARE(window->toolbar1()->arrangement().size(), BuiltIn.size() + 5);
    }

    // Customize saves the arrangement as it stands before the dialog changes it. The first round
    // saves the built-in one and removes "open"; the second saves the one without "open" and
    // removes "save". Restore therefore goes back one round, not to the beginning.
    void customizeTwiceThenRestore()
    {
        const auto window = shownEditor();
        QVERIFY(window);
        platform::Toolbar *toolbar1 = window->toolbar1();
        // Has to exist before the first click, which returns only after a step has closed the
        // dialog.
        const testsupport::ModalDialogScript script(
            {removing(toolbar1, "Open File"), removing(toolbar1, "Save File")});

        click(*window, "customize");
        QCOMPARE(script.stepsLeft(), 1);
        QCOMPARE(toolbar1->arrangement(), without(BuiltIn, "open"));
        QVERIFY(!toolbar1->AllowCustomize());
        // The saved list still contains "open", which shows that saving came before the removal.
        QCOMPARE(QSettings().value("1/MyToolbar/True").toStringList(), BuiltIn);

        // The second customizing saves what the first one made.
        click(*window, "customize");
        QCOMPARE(script.stepsLeft(), 0);
        QCOMPARE(script.unexpectedDialogs(), 0);
        // The button is of the toggle kind, yet it must not stay pressed once the dialog is
        // closed.
        QCOMPARE(toolbar1->Buttons("customize")->Value(), ButtonValue::Unpressed);
        QCOMPARE(toolbar1->arrangement(), without(without(BuiltIn, "open"), "save"));

        click(*window, "restore");
        QCOMPARE(toolbar1->arrangement(), without(BuiltIn, "open"));
        // Restore is a toggle button too: its action runs whatever its look.
        toolbar1->setArrangement(BuiltIn);
        // The saved arrangement is still the one without "open", since restoring does not use it
        // up.
        click(*window, "restore");
        QCOMPARE(toolbar1->Buttons("restore")->Value(), ButtonValue::Unpressed);
        QCOMPARE(toolbar1->arrangement(), without(BuiltIn, "open"));
    }

    // An arrangement saved in one window must not be applied by the next on its own; it comes back
    // only when restore is clicked.
    void restartShowsTheBuiltInArrangement()
    {
        {
            // The inner block destroys this window before the second one is built, as a restart
            // would, while the settings stay.
            const auto window = shownEditor();
            QVERIFY(window);
            // The second customizing saves what the first one made.
            const testsupport::ModalDialogScript script(
                {removing(window->toolbar1(), "Bold"), [](QWidget *dialog) {
                     dialog->close();
                 }});
            click(*window, "customize");
            click(*window, "customize");
            // Both dialogs have run, so the arrangement without "bold" is now the saved one; the
            // second dialog closed without a change.
            QCOMPARE(script.stepsLeft(), 0);
        }

        const auto window = shownEditor();
        QVERIFY(window);
        QCOMPARE(window->toolbar1()->arrangement(), BuiltIn);
        click(*window, "restore");
        QCOMPARE(window->toolbar1()->arrangement(), without(BuiltIn, "bold"));
    }

    void restoreWithNothingUsableSaved_data()
    {
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<QStringList>("restored");

        // An invalid QVariant stands for a setting that is not there at all.
        QTest::newRow("nothing saved") << QVariant() << BuiltIn;
        // "Open" does not count as "open", so no usable key remains and the built-in arrangement
        // is used.
        QTest::newRow("damaged: no key of ours")
            << QVariant(QStringList{"zoom", "Open"}) << BuiltIn;
        // Read as a list, a number yields no key of the toolbar, whether it comes out empty or as
        // one unknown entry.
        QTest::newRow("damaged: a number") << QVariant(7) << BuiltIn;
        // "print" is unknown and "justify" has no button, so both are dropped. The rest keeps its
        // saved order, separator included: "restore", "", "open".
        QTest::newRow("another version: unknown keys skipped")
            << QVariant(QStringList{"restore", "print", "", "open", "justify"})
            << QStringList{"restore", "", "open"};
    }

    void restoreWithNothingUsableSaved()
    {
        QFETCH(QVariant, saved);
        QFETCH(QStringList, restored);

        // An invalid value is not written, so the settings stay as empty as init() left them.
        if (saved.isValid())
            QSettings().setValue("1/MyToolbar/True", saved);
        const auto window = shownEditor();
        QVERIFY(window);
        click(*window, "restore");
        QCOMPARE(window->toolbar1()->arrangement(), restored);
    }
};

QTEST_MAIN(ToolbarClickTest)
#include "toolbar_click_test.moc"
