/*
 * Drives a shown editor window with mouse clicks on its toolbar and checks what they do to the
 * text, the button looks, the toolbar arrangement and the saved settings. Customizing opens a
 * modal dialog, so those tests set up a script before the click, with one step for each dialog.
 * Opening the dialog saves the arrangement as it was beforehand, and a click on restore brings the
 * saved one back, so the setting stays one customizing behind the toolbar.
 */
#include "editor/editor_window.h"
#include "platform/rich_text_box.h"
#include "platform/toolbar.h"
#include "platform/toolbar_customize_dialog.h"
#include "support/modal_dialog_script.h"
#include "support/test_support.h"

#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <memory>

using editor::EditorWindow;
using platform::Alignment;
using platform::ButtonValue;

namespace {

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

// Takes the list by value, so BuiltIn stays as it is. removeOne drops the first match and changes
// nothing when the key is absent.
QStringList without(QStringList arrangement, const QString &key)
{
    arrangement.removeOne(key);
    return arrangement;
}

// Gives null when the window does not show in time. QVERIFY cannot be used here, because it
// returns without a value, so callers check the pointer before using it.
std::unique_ptr<EditorWindow> shownEditor()
{
    auto window = std::make_unique<EditorWindow>();
    window->makeVisible();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void click(const EditorWindow &window, const QString &key)
{
    QTest::mouseClick(window.toolbar1()->Buttons(key), Qt::LeftButton);
}

// A step that takes the button listed by description off the toolbar, then closes the dialog.
testsupport::ModalDialogScript::Step removing(const platform::Toolbar *toolbar1,
                                              const QString &description)
{
    // The step runs later, while the dialog is open, so it holds its own copy of description; the
    // toolbar is held as a pointer and must still exist then.
    return [toolbar1, description](QWidget *dialog) {
        QVERIFY(qobject_cast<platform::ToolbarCustomizeDialog *>(dialog));
        // Customizing by the user is on while the dialog is open.
        QVERIFY(toolbar1->AllowCustomize());
        auto *current = dialog->findChild<QListWidget *>("currentButtons");
        // The list shows descriptions, not keys: "Open File" is the button with the key "open".
        const QList<QListWidgetItem *> found = current->findItems(description, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        current->setCurrentItem(found.first());
        QTest::mouseClick(dialog->findChild<QPushButton *>("remove"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton *>("close"), Qt::LeftButton);
    };
}

} // namespace

class ToolbarClickTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }
    // Runs before each test function and each data row, so an arrangement saved by one cannot be
    // restored by another.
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
        // Characters 1 to 5 are "ne\ntw", a selection that covers parts of the first two
        // paragraphs and none of the third.
        text1->setSelStart(1);
        text1->setSelLength(5);
        // Start from another alignment, so the click has something to change.
        text1->setSelAlignment(alignment == Alignment::Right ? Alignment::Center
                                                             : Alignment::Right);

        click(*window, key);
        for (const char *each : {"left", "center", "right"}) {
            QCOMPARE(window->toolbar1()->Buttons(each)->Value(),
                     each == key ? ButtonValue::Pressed : ButtonValue::Unpressed);
        }
        QCOMPARE(text1->SelAlignment(), std::optional<Alignment>(alignment));
        QCOMPARE(text1->SelText(), QString("ne\ntw"));
        // Position 9 lies in "three", which starts at 8, so this paragraph must have kept its left
        // alignment.
        text1->setSelStart(9);
        QCOMPARE(text1->SelAlignment(), std::optional<Alignment>(Alignment::Left));
    }

    void customizeTwiceThenRestore()
    {
        const auto window = shownEditor();
        QVERIFY(window);
        platform::Toolbar *toolbar1 = window->toolbar1();
        const testsupport::ModalDialogScript script(
            {removing(toolbar1, "Open File"), removing(toolbar1, "Save File")});

        click(*window, "customize");
        QCOMPARE(script.stepsLeft(), 1);
        QCOMPARE(toolbar1->arrangement(), without(BuiltIn, "open"));
        QVERIFY(!toolbar1->AllowCustomize());
        // The setting holds the arrangement from before the dialog: "open" is gone from the
        // toolbar but still in the saved list.
        QCOMPARE(QSettings().value("1/MyToolbar/True").toStringList(), BuiltIn);

        // The second customizing saves what the first one made.
        click(*window, "customize");
        QCOMPARE(script.stepsLeft(), 0);
        QCOMPARE(script.unexpectedDialogs(), 0);
        QCOMPARE(toolbar1->Buttons("customize")->Value(), ButtonValue::Unpressed);
        QCOMPARE(toolbar1->arrangement(), without(without(BuiltIn, "open"), "save"));

        // Goes one step back, not to the built-in arrangement: "save" returns, "open" stays away.
        click(*window, "restore");
        QCOMPARE(toolbar1->arrangement(), without(BuiltIn, "open"));
        // Restore is a toggle button too: its action runs whatever its look.
        toolbar1->setArrangement(BuiltIn);
        // Restoring does not use up the saved value, so a second click gives the same arrangement
        // again.
        click(*window, "restore");
        QCOMPARE(toolbar1->Buttons("restore")->Value(), ButtonValue::Unpressed);
        QCOMPARE(toolbar1->arrangement(), without(BuiltIn, "open"));
    }

    void restartShowsTheBuiltInArrangement()
    {
        {
            const auto window = shownEditor();
            QVERIFY(window);
            // The second customizing saves what the first one made.
            const testsupport::ModalDialogScript script(
                {removing(window->toolbar1(), "Bold"), [](QWidget *dialog) {
                     // Closes without a change; opening the dialog was enough to save the
                     // arrangement without "bold".
                     dialog->close();
                 }});
            click(*window, "customize");
            click(*window, "customize");
            QCOMPARE(script.stepsLeft(), 0);
        }

        // A new window does not apply the saved arrangement by itself; that waits for the click on
        // restore.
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

        QTest::newRow("nothing saved") << QVariant() << BuiltIn;
        // Keys are matched with case, so "Open" is not "open" and no usable entry is left.
        QTest::newRow("damaged: no key of ours")
            << QVariant(QStringList{"zoom", "Open"}) << BuiltIn;
        QTest::newRow("damaged: a number") << QVariant(7) << BuiltIn;
        // Known keys and the empty entry keep their order; "print" and "justify" drop out, so five
        // entries become three.
        QTest::newRow("another version: unknown keys skipped")
            << QVariant(QStringList{"restore", "print", "", "open", "justify"})
            << QStringList{"restore", "", "open"};
    }

    void restoreWithNothingUsableSaved()
    {
        QFETCH(QVariant, saved);
        QFETCH(QStringList, restored);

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
