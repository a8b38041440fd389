/*
 * Clicks through the customize dialog with simulated mouse events and checks that the toolbar and
 * the dialog's two lists follow. A test builds a Fixture, opens the dialog on its toolbar and
 * hands step strings to perform(), which looks up lists and buttons by object name. A separator is
 * an empty string in an arrangement and "|" in a drawing; drawn() turns the first form into the
 * second. When the dialog runs through Customize(), the steps are queued beforehand, as that call
 * returns after the dialog closes.
 */
#include "platform/toolbar/image_list.h"
#include "platform/toolbar/toolbar.h"
#include "platform/toolbar/toolbar_customize_dialog.h"
#include "support/modal_dialog_script.h"
#include "support/test_support.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

using platform::ButtonStyle;
using platform::Toolbar;
using platform::ToolbarCustomizeDialog;

namespace {

// Toolbar "a b | c" of push buttons described as "Button a" and so on.
struct Fixture
{
    // All pictures share one colour, so these tests can tell that an icon exists but not which one
    // it is.
    Fixture()
    {
        for (const char *key : {"a", "b", "c"}) {
            QImage picture(16, 16, QImage::Format_RGB32);
            picture.fill(Qt::darkBlue);
            images.add(key, picture);
        }
        toolbar.setImageList(images);
        for (const char *key : {"a", "b", "|", "c"}) {
            // The separator takes a position but has no key: a, b, separator and c are rows 0 to
            // 3, the numbers the steps below use.
            if (QString(key) == "|") {
                toolbar.addButton({}, ButtonStyle::Separator);
                continue;
            }
            toolbar.addButton(key, ButtonStyle::Default, key)
                ->setDescription(QString("Button %1").arg(key));
        }
    }

    // Declared before the toolbar, so destroyed after it.
    platform::ImageList images;
    Toolbar toolbar;
};

// {"a", "b", "", "c"} becomes "a b | c". Works on a copy because std::replace edits in place.
QString drawn(const QStringList &arrangement)
{
    QStringList keys = arrangement;
    std::replace(keys.begin(), keys.end(), QString(), QString("|"));
    return keys.join(u' ');
}

QStringList texts(const QListWidget *list)
{
    QStringList shown;
    for (int row = 0; row < list->count(); ++row)
        shown << list->item(row)->text();
    return shown;
}

// Searches the whole widget tree under the dialog and gives null for an unknown name, so the names
// must match those the dialog sets.
QListWidget *list(const QDialog &dialog, const char *name)
{
    return dialog.findChild<QListWidget *>(name);
}

// visualItemRect() is in viewport coordinates and the viewport receives an item view's mouse
// events, hence the click goes there and not to the list. The row must exist and be scrolled into
// view.
void clickRow(QListWidget *list, int row, bool twice)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Steps: "current N" / "available N" click a row, "twice current N" / "twice available N"
// double-click one; anything else clicks the dialog button of that name.
void perform(const QDialog &dialog, const QStringList &steps)
{
    for (const QString &step : steps) {
        const QStringList words = step.split(u' ');
        const bool twice = words.first() == "twice";
        const QStringList rest = twice ? words.mid(1) : words;
        // "twice current 1" leaves {"current", "1"}, a row to double-click; "moveDown" leaves one
        // word and so names a button.
        if (rest.size() == 2) {
            clickRow(list(dialog, rest.at(0) == "current" ? "currentButtons" : "availableButtons"),
                     rest.at(1).toInt(),
                     twice);
        } else {
            auto *button = dialog.findChild<QPushButton *>(step);
            // A disabled button would swallow the click silently. On failure this leaves perform()
            // but not the calling test, which carries on already marked as failed.
            QVERIFY2(button && button->isEnabled(), qPrintable(step));
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
}

} // namespace

class ToolbarCustomizeDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void listsShowDescriptionsAndPictures()
    {
        Fixture fixture;
        fixture.toolbar.setArrangement({"c", "", "a"});
        ToolbarCustomizeDialog dialog(fixture.toolbar);
        QCOMPARE(dialog.windowTitle(), QString("Customize Toolbar"));
        QVERIFY(dialog.isModal());

        const QListWidget *available = list(dialog, "availableButtons");
        const QListWidget *current = list(dialog, "currentButtons");
        // b is available because the arrangement leaves it out. "Separator" is listed although one
        // is placed, since it can be added repeatedly.
        QCOMPARE(texts(available), QStringList({"Separator", "Button b"}));
        QCOMPARE(texts(current), QStringList({"Button c", "Separator", "Button a"}));
        QVERIFY(!current->item(0)->icon().isNull());
        QVERIFY(!available->item(1)->icon().isNull());
        QCOMPARE(current->iconSize(), QSize(16, 16));
    }

    void editsShowOnTheToolbarAtOnce_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("arrangement");
        QTest::addColumn<QStringList>("available");

        const QStringList none = {"Separator"};
        QTest::newRow("[a] b | c: move down")
            << QStringList{"current 0", "moveDown"} << "b a | c" << none;
        // c passes the separator, then b: "a b c |", then "a c b |". The selection must move along
        // with c for the second click to work on it.
        QTest::newRow("a b | [c]: move up twice")
            << QStringList{"current 3", "moveUp", "moveUp"} << "a c b |" << none;
        QTest::newRow("a [b] | c: remove, b is available again")
            << QStringList{"current 1", "remove"} << "a | c"
            << QStringList{"Separator", "Button b"};
        QTest::newRow("[a] b | c: a separator added twice, after a")
            << QStringList{"current 0", "available 0", "add", "add"} << "a | | b | c" << none;
        QTest::newRow("a taken off and added again after c")
            << QStringList{"current 0", "remove", "current 2", "available 1", "add"} << "b | c a"
            << none;
        QTest::newRow("double-clicks: b off, then on again after a")
            << QStringList{"twice current 1", "current 0", "twice available 1"} << "a b | c"
            << none;
        // Removing a and b leaves "| c". The moveDown step needs an enabled button, so a removal
        // must leave a row selected that has another below it.
        QTest::newRow("reset brings back the built-in arrangement")
            << QStringList{"current 0", "remove", "current 0", "remove", "moveDown", "reset"}
            << "a b | c" << none;
    }

    void editsShowOnTheToolbarAtOnce()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, arrangement);
        QFETCH(QStringList, available);

        Fixture fixture;
        ToolbarCustomizeDialog dialog(fixture.toolbar);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        perform(dialog, steps);

        QCOMPARE(drawn(fixture.toolbar.arrangement()), arrangement);
        QCOMPARE(texts(list(dialog, "availableButtons")), available);
        // The expected rows come from the toolbar itself, which shows that list and toolbar agree
        // on order and descriptions.
        QStringList current;
        for (const platform::ToolbarButton *button : fixture.toolbar.placedButtons())
            current << (button->Key().isEmpty() ? QString("Separator") : button->Description());
        QCOMPARE(texts(list(dialog, "currentButtons")), current);
    }

    void moveButtonsStopAtTheEnds()
    {
        Fixture fixture;
        ToolbarCustomizeDialog dialog(fixture.toolbar);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *moveUp = dialog.findChild<QPushButton *>("moveUp");
        auto *moveDown = dialog.findChild<QPushButton *>("moveDown");

        perform(dialog, {"current 0"});
        QVERIFY(!moveUp->isEnabled());
        QVERIFY(moveDown->isEnabled());
        perform(dialog, {"current 3"});
        QVERIFY(moveUp->isEnabled());
        QVERIFY(!moveDown->isEnabled());
    }

    void customizeWaitsForTheModalDialog()
    {
        Fixture fixture;
        // Must exist before Customize() is called, since no test code runs between that call and
        // the closing of the dialog except this step.
        const testsupport::ModalDialogScript script({[](QWidget *modal) {
            auto *dialog = qobject_cast<ToolbarCustomizeDialog *>(modal);
            QVERIFY(dialog);
            perform(*dialog, {"current 0", "remove", "close"});
        }});
        fixture.toolbar.Customize();
        QCOMPARE(script.stepsLeft(), 0);
        QCOMPARE(script.unexpectedDialogs(), 0);
        // The removal of a outlasts the dialog: closing it does not undo edits.
        QCOMPARE(drawn(fixture.toolbar.arrangement()), QString("b | c"));
    }
};

QTEST_MAIN(ToolbarCustomizeDialogTest)
#include "toolbar_customize_dialog_test.moc"
