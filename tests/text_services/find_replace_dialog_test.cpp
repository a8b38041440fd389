/*
 * Drives the Find and Replace dialogs as a user does, through menu commands, keys and mouse
 * gestures, and judges the result by the editor's text and the message boxes shown. Documents are
 * drawn as strings in which "|" is the caret and square brackets enclose the selection, so "[cat]
 * cat" has its first word selected. Tests get a dialog from open, fill it with type and act
 * through press or a gesture of their own. The find and replace state outlives the window, so
 * cleanup clears it between tests.
 */
#include "editor/editor_window.h"
#include "platform/dialogs/find_replace_dialog.h"
#include "platform/control/rich_text_box.h"
#include "support/drawn_document.h"
#include "support/shown_messages.h"
#include "support/test_support.h"
#include "text_services/find_replace_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

using platform::FindReplaceDialog;
using testsupport::drawnDocument;
using testsupport::setDrawnDocument;

namespace {

// The box expected once Replace All has run, written as title / icon / text.
const QString AtEnd = "Find / Information / At End of text.";

template<typename T = QWidget>
T *item(FindReplaceDialog *dialog, int id)
{
    // Null when the dialog has no such item, and also when the item is not a T.
    return qobject_cast<T *>(dialog->GetDlgItem(id));
}

} // namespace

class FindReplaceDialogTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<editor::EditorWindow> m_window;

    platform::RichTextBox *text1() const { return m_window->text1(); }

    // Chooses Find (or Replace) on the menu and returns the dialog it opened, active.
    FindReplaceDialog *open(bool replace)
    {
        // trigger runs the command before it returns, so the dialog can be looked up by object
        // name straight away.
        m_window->findChild<QAction *>(replace ? "mnureplace" : "mnufindit")->trigger();
        auto *dialog
            = m_window->findChild<FindReplaceDialog *>(replace ? "ReplaceDialog" : "FindDialog");
        // Keys sent to QApplication::focusWidget reach the dialog only while it is active. Null
        // means that it did not open or did not become active in time, so callers check the result
        // before using it.
        if (dialog && QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
            return dialog;
        return nullptr;
    }

    static void type(FindReplaceDialog *dialog, int id, const QString &text)
    {
        QLineEdit *edit = item<QLineEdit>(dialog, id);
        // Emptied first, so that the box ends up with this text alone; the keys then pass through
        // the box's own length limit.
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    static void press(FindReplaceDialog *dialog, int id)
    {
        QTest::mouseClick(item(dialog, id), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void init()
    {
        // QTest calls init before each test function and, for a table, before each row, so no row
        // sees the text or the dialog of the one before.
        m_window = std::make_unique<editor::EditorWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The window goes first, and its child dialogs with it; resetting the state afterwards
        // also clears whatever their closing leaves there.
        m_window.reset();
        text_services::Module1::findReplaceState().reset();
    }

    void dialogsOpenAsTheStandardOnes_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<QList<int>>("absent");

        using namespace platform;
        // Find has the direction buttons rad1 and rad2; Replace has psh1, psh2 and the second edit
        // box edt2 in their place. Each row lists the other dialog's items as absent.
        QTest::newRow("Find") << false << "Find"
                              << QList<int>{IDOK, IDCANCEL, chx1, chx2, rad1, rad2, edt1}
                              << QList<int>{psh1, psh2, edt2};
        QTest::newRow("Replace") << true << "Replace"
                                 << QList<int>{IDOK, IDCANCEL, psh1, psh2, chx1, chx2, edt1, edt2}
                                 << QList<int>{rad1, rad2};
    }

    void dialogsOpenAsTheStandardOnes()
    {
        QFETCH(bool, replace);
        QFETCH(QString, title);
        QFETCH(QList<int>, present);
        QFETCH(QList<int>, absent);

        FindReplaceDialog *dialog = open(replace);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), title);
        // Modeless, so the editor can still be used while the dialog is open.
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->parentWidget(), m_window.get());
        for (const int id : present)
            QVERIFY2(dialog->GetDlgItem(id), qPrintable(QString::number(id)));
        for (const int id : absent)
            QVERIFY2(!dialog->GetDlgItem(id), qPrintable(QString::number(id)));
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            QVERIFY(!button->text().contains("Help"));

        // The state of a fresh dialog: empty boxes, no option ticked, and the direction on rad2,
        // since rad1 asks for a backward search.
        QVERIFY(item<QLineEdit>(dialog, platform::edt1)->text().isEmpty());
        if (replace)
            QVERIFY(item<QLineEdit>(dialog, platform::edt2)->text().isEmpty());
        QVERIFY(!item<QCheckBox>(dialog, platform::chx1)->isChecked());
        QVERIFY(!item<QCheckBox>(dialog, platform::chx2)->isChecked());
        if (!replace) {
            QVERIFY(!item<QRadioButton>(dialog, platform::rad1)->isChecked());
            QVERIFY(item<QRadioButton>(dialog, platform::rad2)->isChecked());
        }
        QVERIFY(item<QPushButton>(dialog, platform::IDOK)->isDefault());

        // Nothing to search for while Find what is empty.
        const QList<int> actions = replace
                                       ? QList<int>{platform::IDOK, platform::psh1, platform::psh2}
                                       : QList<int>{platform::IDOK};
        // Find Next, and with it Replace and Replace All in the Replace dialog, stays disabled
        // until edt1 holds text; a single letter is enough.
        for (const int id : actions)
            QVERIFY(!item(dialog, id)->isEnabled());
        type(dialog, platform::edt1, "x");
        for (const int id : actions)
            QVERIFY(item(dialog, id)->isEnabled());
    }

    void eachActivationRunsItsOperationOnce_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("messages");

        using platform::IDOK;
        using platform::psh1;
        using platform::psh2;
        // What one run leaves. Find Next from "|cat cat cat" selects the first word, and a second
        // run would give "cat [cat] cat". Replace from "[cat] cat cat" changes the selected word
        // and selects the next, and a second run would give "dog dog [cat]". Replace All leaves no
        // cat to change again, so its rows count runs by the one message expected.
        const QString found = "[cat] cat cat";
        const QString replaced = "dog [cat] cat";
        const QString all = "dog dog dog|";
        const QStringList none;
        // Three gestures on three buttons make nine rows. A press released outside the button is
        // expected to run the operation all the same, and a double click to run it once, not
        // twice.
        for (const QString gesture : {"click", "double click", "press, release outside"}) {
            QTest::newRow(qPrintable("Find Next, " + gesture))
                << false << IDOK << gesture << found << none;
            QTest::newRow(qPrintable("Replace, " + gesture))
                << true << psh1 << gesture << replaced << none;
            QTest::newRow(qPrintable("Replace All, " + gesture))
                << true << psh2 << gesture << all << QStringList{AtEnd};
        }
        // Enter is sent to the edit box, not to a button, and takes effect through the default
        // button, IDOK.
        QTest::newRow("Find Next, Enter in Find what") << false << IDOK << "Enter" << found << none;
        QTest::newRow("Find Next, space bar") << false << IDOK << "space" << found << none;
        QTest::newRow("Find Next, Alt+F") << false << IDOK << "Alt+F" << found << none;
        QTest::newRow("Replace, space bar") << true << psh1 << "space" << replaced << none;
        QTest::newRow("Replace, Alt+R") << true << psh1 << "Alt+R" << replaced << none;
        QTest::newRow("Replace All, space bar")
            << true << psh2 << "space" << all << QStringList{AtEnd};
        QTest::newRow("Replace All, Alt+A") << true << psh2 << "Alt+A" << all << QStringList{AtEnd};
    }

    void eachActivationRunsItsOperationOnce()
    {
        QFETCH(bool, replace);
        QFETCH(int, button);
        QFETCH(QString, gesture);
        QFETCH(QString, after);
        QFETCH(QStringList, messages);

        // Replace starts on a selected match, so that a second run would show.
        setDrawnDocument(*text1(), replace ? "[cat] cat cat" : "|cat cat cat");
        FindReplaceDialog *dialog = open(replace);
        QVERIFY(dialog);
        type(dialog, platform::edt1, "cat");
        if (replace)
            type(dialog, platform::edt2, "dog");

        // From here on a message box is recorded and answered at once; a real one would hold up
        // the gesture that raised it.
        testsupport::MessageBoxRecorder recorder;
        QWidget *target = item(dialog, button);
        if (gesture == "click") {
            QTest::mouseClick(target, Qt::LeftButton);
        } else if (gesture == "double click") {
            // The second press of a double click arrives as a double-click event, which a Qt
            // button treats as another press by default. A button that ran its operation for both
            // would move the selection on to the second cat.
            QTest::mouseClick(target, Qt::LeftButton);
            QTest::mouseDClick(target, Qt::LeftButton);
            QTest::mouseRelease(target, Qt::LeftButton);
        } else if (gesture == "press, release outside") {
            QTest::mousePress(target, Qt::LeftButton);
            // The point is relative to the button, so the release falls above and to the left of
            // it.
            QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(-20, -20));
        } else if (gesture == "Enter") {
            QTest::keyClick(item(dialog, platform::edt1), Qt::Key_Return);
        } else if (gesture == "space") {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Space);
        } else {
            // QKeySequence reads "Alt+F" as one key with its modifier. Only Key_F is taken from
            // it, and Alt is passed to keyClick separately.
            const Qt::Key key = Qt::Key(QKeySequence(gesture)[0].key());
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        }
        // An access key presses the button and clicks it a moment later: the activation is over
        // once the button is up again.
        QTRY_VERIFY(!item<QPushButton>(dialog, button)->isDown());
        QCOMPARE(drawnDocument(*text1()), after);
        QCOMPARE(testsupport::shownMessages(recorder), messages);
        // None of these gestures closes the dialog, not even a successful Replace All.
        QVERIFY(dialog->isVisible());
    }

    void optionsAreReadAtEachPress()
    {
        setDrawnDocument(*text1(), "|cat Cat cat");
        FindReplaceDialog *dialog = open(false);
        QVERIFY(dialog);
        type(dialog, platform::edt1, "cat");
        press(dialog, platform::IDOK);
        QCOMPARE(drawnDocument(*text1()), QString("[cat] Cat cat"));
        // Ticking chx2 makes the next search match case: it passes over "Cat" and selects the
        // third word. Had the option been read only when the dialog opened, "Cat" would be
        // selected here.
        QTest::mouseClick(item(dialog, platform::chx2), Qt::LeftButton);
        press(dialog, platform::IDOK);
        QCOMPARE(drawnDocument(*text1()), QString("cat Cat [cat]"));

        testsupport::MessageBoxRecorder recorder;
        // The direction is read at the press too: with rad1 chosen, the same button shows a
        // message in place of a search.
        QTest::mouseClick(item(dialog, platform::rad1), Qt::LeftButton);
        press(dialog, platform::IDOK);
        QCOMPARE(testsupport::shownMessages(recorder),
                 QStringList{"Find / Information / I DIDNT CODE A BACKWARDS SEARCH ;-)"});
    }

    // The Replace dialog has no direction buttons, so its Find Next has to go forward by itself:
    // "|a cat" becomes "a [cat]", with no message about a backward search.
    void findNextInTheReplaceDialogSearchesForward()
    {
        setDrawnDocument(*text1(), "|a cat");
        FindReplaceDialog *dialog = open(true);
        QVERIFY(dialog);
        type(dialog, platform::edt1, "cat");
        testsupport::MessageBoxRecorder recorder;
        press(dialog, platform::IDOK);
        QCOMPARE(drawnDocument(*text1()), QString("a [cat]"));
        QVERIFY(recorder.calls().empty());
    }

    // The dialog keeps the keyboard; the editor's focus stays on the match.
    void enterTwiceSearchesTwiceAndTypingInTheEditorReplacesTheMatch()
    {
        setDrawnDocument(*text1(), "|cat cat cat");
        FindReplaceDialog *dialog = open(false);
        QVERIFY(dialog);
        type(dialog, platform::edt1, "cat");
        QWidget *findWhat = item(dialog, platform::edt1);
        QTest::keyClick(findWhat, Qt::Key_Return);
        // Sent to whichever widget has the focus now. If the first search had moved the keyboard
        // to the editor, this Enter would overwrite the match there and not search again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(drawnDocument(*text1()), QString("cat [cat] cat"));
        QCOMPARE(QApplication::activeWindow(), dialog);
        // A window remembers its own focus widget even while another window is active; this is the
        // one that gets the keys when the editor is activated below.
        QCOMPARE(m_window->focusWidget(), text1());

        m_window->activateWindow();
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == m_window.get(); }));
        // The second cat is still selected, so the typed X takes its place and the caret ends up
        // after it.
        QTest::keyClicks(QApplication::focusWidget(), "X");
        QCOMPARE(drawnDocument(*text1()), QString("cat X| cat"));
    }

    void closingTearsDown_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel clicked") << "Cancel clicked";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("the title bar's close button") << "close";
        QTest::newRow("Cancel from the keyboard") << "Cancel, space bar";
    }

    void closingTearsDown()
    {
        QFETCH(QString, how);

        setDrawnDocument(*text1(), "|cat cat");
        // A QPointer turns null when the dialog is deleted, which is how the teardown is seen
        // below.
        QPointer<FindReplaceDialog> dialog = open(false);
        QVERIFY(dialog);
        type(dialog, platform::edt1, "cat");
        QWidget *cancel = item(dialog, platform::IDCANCEL);
        if (how == "Cancel clicked") {
            QTest::mouseClick(cancel, Qt::LeftButton);
        } else if (how == "Escape") {
            QTest::keyClick(item(dialog, platform::edt1), Qt::Key_Escape);
        } else if (how == "close") {
            // Sends the same close event as the button on the title bar.
            dialog->close();
        } else {
            cancel->setFocus();
            QTest::keyClick(cancel, Qt::Key_Space);
        }
        // Waits, because the dialog may be deleted only after the closing gesture has returned.
        QTRY_VERIFY(!dialog);
        // With the dialog gone, the shared state must no longer point at a text box.
        QVERIFY(!text_services::Module1::findReplaceState().TargetControl);

        // A second dialog must work like the first. Closing searched for nothing, so the caret is
        // still at the start and the first cat is found.
        FindReplaceDialog *again = open(false);
        QVERIFY(again);
        type(again, platform::edt1, "cat");
        press(again, platform::IDOK);
        QCOMPARE(drawnDocument(*text1()), QString("[cat] cat"));
    }

    void cancelPressedAndReleasedOutsideLeavesTheDialogWorking()
    {
        setDrawnDocument(*text1(), "|cat cat");
        FindReplaceDialog *dialog = open(false);
        QVERIFY(dialog);
        type(dialog, platform::edt1, "cat");
        QWidget *cancel = item(dialog, platform::IDCANCEL);
        // Cancel differs here from the operation buttons, which run even when the release falls
        // outside: it needs a complete click.
        QTest::mousePress(cancel, Qt::LeftButton);
        QTest::mouseRelease(cancel, Qt::LeftButton, {}, QPoint(-20, -20));
        // A click would have closed the dialog within the release.
        QVERIFY(dialog->isVisible());
        press(dialog, platform::IDOK);
        QCOMPARE(drawnDocument(*text1()), QString("[cat] cat"));
    }

    void aSecondCommandWhileADialogIsOpen_data()
    {
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("second");
        QTest::newRow("Find, then Find") << false << false;
        QTest::newRow("Replace, then Replace") << true << true;
        QTest::newRow("Find, then Replace") << false << true;
        QTest::newRow("Replace, then Find") << true << false;
    }

    void aSecondCommandWhileADialogIsOpen()
    {
        QFETCH(bool, first);
        QFETCH(bool, second);

        setDrawnDocument(*text1(), "|cat cat");
        // Guarded, since opening the other kind of dialog deletes this one.
        QPointer<FindReplaceDialog> earlier = open(first);
        QVERIFY(earlier);
        type(earlier, platform::edt1, "cat");
        FindReplaceDialog *later = open(second);
        QVERIFY(later);
        if (first == second) {
            // Brought forward as it was.
            QCOMPARE(later, earlier.data());
            QCOMPARE(item<QLineEdit>(later, platform::edt1)->text(), QString("cat"));
        } else {
            // Only one of the two dialogs exists at a time. The new one is a different object, so
            // the find text is typed again before the search.
            QTRY_VERIFY(!earlier);
            type(later, platform::edt1, "cat");
        }
        press(later, platform::IDOK);
        QCOMPARE(drawnDocument(*text1()), QString("[cat] cat"));
    }

    void editBoxesTakeAtMost49Characters()
    {
        setDrawnDocument(*text1(), "|cat");
        FindReplaceDialog *dialog = open(true);
        QVERIFY(dialog);
        // Of the 60 characters typed, each box keeps the first 49.
        const QString typed = QString("x").repeated(60);
        type(dialog, platform::edt1, typed);
        type(dialog, platform::edt2, typed);
        QCOMPARE(item<QLineEdit>(dialog, platform::edt1)->text(), typed.left(49));
        QCOMPARE(item<QLineEdit>(dialog, platform::edt2)->text(), typed.left(49));

        testsupport::MessageBoxRecorder recorder;
        press(dialog, platform::IDOK);
        // The search uses the shortened text, so the message quotes 49 characters as well.
        QCOMPARE(testsupport::shownMessages(recorder),
                 QStringList{"Find / Warning / Cannot find \"" + typed.left(49) + "\"."});
    }

    // The real message box, not the recorder: markup in the find text is shown as typed.
    void theMessageShowsTheFindTextAsTyped()
    {
        setDrawnDocument(*text1(), "|cat");
        FindReplaceDialog *dialog = open(false);
        QVERIFY(dialog);
        const QString markup = "<b>cat</b>";
        type(dialog, platform::edt1, markup);

        QString shownText;
        // Starts as a value that the final comparison rejects, so the test also fails when no box
        // appears.
        Qt::TextFormat shownFormat = Qt::RichText;
        // Set before the press, because the press does not return while the modal box is open. The
        // timer fires in the box's own event loop, reads the box and closes it.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            shownText = box->text();
            shownFormat = box->textFormat();
            // Ends the box's event loop and lets the press below return.
            box->accept();
        });
        press(dialog, platform::IDOK);
        QCOMPARE(shownText, "Cannot find \"" + markup + "\".");
        // With Qt's automatic format, text such as <b>cat</b> could be taken for markup and shown
        // as a bold cat without its tags.
        QCOMPARE(shownFormat, Qt::PlainText);
    }
};

// Supplies main with a QApplication, which the widgets need. The include after it brings in the
// moc output for a Q_OBJECT class defined in a source file.
QTEST_MAIN(FindReplaceDialogTest)
#include "find_replace_dialog_test.moc"
