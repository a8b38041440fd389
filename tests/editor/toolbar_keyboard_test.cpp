/*
 * Drives the editor's toolbar with key presses and checks where the focus goes, what a press
 * changes in the text, and what the accessibility layer reads from the buttons. The tests that
 * press keys get an active window from shownEditor(), since the focus only settles in an active
 * window. From there press() sends a key to whichever widget has the focus and focusedKey() reads
 * back the button it reached, so a test follows the focus as a user would. Settings are cleared
 * before every test, so nothing stored there by one test reaches the next.
 */
#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"
#include "platform/toolbar/toolbar.h"
#include "platform/toolbar/toolbar_customize_dialog.h"
#include "support/modal_dialog_script.h"
#include "support/test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <memory>

using editor::EditorWindow;

namespace {

// Returns null when the window does not become active. QVERIFY returns from the function it stands
// in, so the check is left to the callers, which stop the whole test on null.
std::unique_ptr<EditorWindow> shownEditor()
{
    auto window = std::make_unique<EditorWindow>();
    window->makeVisible();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

QString focusedKey()
{
    // The cast gives null both when nothing has the focus and when another kind of widget, such as
    // the text box, has it; a failed comparison then shows readable text.
    const auto *button = qobject_cast<platform::ToolbarButton *>(QApplication::focusWidget());
    return button ? button->Key() : QString("(not a button)");
}

void press(Qt::Key key)
{
    // The focus widget is looked up at each call because the key before may have moved it. Some
    // widget must have the focus.
    QTest::keyClick(QApplication::focusWidget(), key);
}

} // namespace

// The toolbar without a mouse: Ctrl+Tab from the document, arrows along the buttons, Space or
// Return to press, Escape back; and what a screen reader reads of each button.
class ToolbarKeyboardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }
    void init() { QSettings().clear(); }

    void ctrlTabReachesEveryButtonAndEscapeGivesTheKeyboardBack()
    {
        const std::unique_ptr<EditorWindow> window = shownEditor();
        QVERIFY(window);
        platform::RichTextBox *text1 = window->text1();
        text1->setText("text");
        // Polls, because the focus may arrive only after pending events have been handled.
        QTRY_COMPARE(QApplication::focusWidget(), text1);

        QTest::keyClick(text1, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(focusedKey(), QString("open"));
        // Separators are passed over; the row wraps round at both ends.
        const std::pair<Qt::Key, const char *> moves[] = {
            {Qt::Key_Right, "save"},
            {Qt::Key_Right, "left"},
            {Qt::Key_End, "restore"},
            {Qt::Key_Right, "open"},
            {Qt::Key_Left, "restore"},
            {Qt::Key_Left, "customize"},
            {Qt::Key_Home, "open"},
        };
        // Each move starts from the button the last one reached, so the order of the table
        // matters: End goes to "restore", Right wraps from there to "open", and Left wraps back to
        // "restore".
        for (const auto &[key, expected] : moves) {
            press(key);
            QCOMPARE(focusedKey(), QString(expected));
        }
        press(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), text1);
        // Unchanged text shows that neither the Tab nor the arrows were typed into the document.
        QCOMPARE(text1->Text(), QString("text"));

        // Ctrl+Tab leaves the toolbar too.
        QTest::keyClick(text1, Qt::Key_Tab, Qt::ControlModifier);
        // Sent to the focused button, not to text1: this is the way out of the toolbar, not the
        // way in.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), text1);
    }

    void spaceAndReturnPressTheButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }

    void spaceAndReturnPressTheButton()
    {
        QFETCH(int, key);
        const std::unique_ptr<EditorWindow> window = shownEditor();
        QVERIFY(window);
        platform::RichTextBox *text1 = window->text1();
        text1->setText("word");
        text1->selectAll();

        QTest::keyClick(text1, Qt::Key_Tab, Qt::ControlModifier);
        // Ends only when "bold" has the focus, so that button must be placed in the toolbar.
        while (focusedKey() != "bold")
            press(Qt::Key_Right);
        press(Qt::Key(key));
        // SelBold() returns an optional, so this fails for false and for no value alike.
        QCOMPARE(text1->SelBold(), std::optional<bool>(true));
        QCOMPARE(window->toolbar1()->Buttons("bold")->Value(), platform::ButtonValue::Pressed);
    }

    void customizeAndRestoreWithoutTheMouse()
    {
        const std::unique_ptr<EditorWindow> window = shownEditor();
        QVERIFY(window);
        platform::Toolbar *toolbar1 = window->toolbar1();
        // Taken before any change, to compare with after "restore" has been pressed.
        const QStringList builtIn = toolbar1->arrangement();

        QTest::keyClick(window->text1(), Qt::Key_Tab, Qt::ControlModifier);
        press(Qt::Key_End);
        press(Qt::Key_Left);
        QCOMPARE(focusedKey(), QString("customize"));
        // Set up before Space is pressed, because that key press may not return until the modal
        // dialog has closed.
        testsupport::ModalDialogScript script({[](QWidget *dialog) {
            QVERIFY(qobject_cast<platform::ToolbarCustomizeDialog *>(dialog));
            auto *current = dialog->findChild<QListWidget *>("currentButtons");
            current->setFocus();
            // value(0) gives null instead of asserting when no entry is called "Bold".
            current->setCurrentItem(current->findItems("Bold", Qt::MatchExactly).value(0));
            QTest::keyClick(dialog->findChild<QPushButton *>("remove"), Qt::Key_Space);
            QTest::keyClick(dialog, Qt::Key_Escape);
        }});
        press(Qt::Key_Space);
        // Shows that the dialog did open and the step ran.
        QCOMPARE(script.stepsLeft(), 0);
        QVERIFY(!toolbar1->arrangement().contains("bold"));

        // The window keeps the button as its focus for when it is active again (the offscreen
        // platform does not give the activation back by itself).
        QCOMPARE(window->focusWidget(), toolbar1->Buttons("customize"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(focusedKey(), QString("customize"));
        press(Qt::Key_Right);
        QCOMPARE(focusedKey(), QString("restore"));
        press(Qt::Key_Space);
        QCOMPARE(toolbar1->arrangement(), builtIn);
        QCOMPARE(script.unexpectedDialogs(), 0);
    }

    void everyButtonHasAnAccessibleNameAndDescription()
    {
        EditorWindow window;
        for (platform::ToolbarButton *button : window.toolbar1()->placedButtons()) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
            QVERIFY(accessible);
            const QString name = accessible->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(button->Key()));
            QVERIFY2(!accessible->text(QAccessible::Description).isEmpty(), qPrintable(name));
            // Buttons without a key must have a name and a description too, but only keyed ones
            // have the name compared with the tool tip.
            if (!button->Key().isEmpty())
                QCOMPARE(name, button->ToolTipText());
        }
    }
};

QTEST_MAIN(ToolbarKeyboardTest)
#include "toolbar_keyboard_test.moc"
