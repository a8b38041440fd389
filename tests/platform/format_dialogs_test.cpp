/*
 * Checks the font and colour dialogs both as widgets built directly and through
 * DesktopCommonDialog, whose ShowFont and ShowColor run them modally. Widgets are found by object
 * name, such as "fontFamilies" or "basicColor17", so renaming one in a dialog breaks the tests
 * here. For a modal run, a handler is set with whenShown first, works the widgets and presses a
 * button, and the checks follow once the call has returned. Tests that show a dialog twice use one
 * DesktopCommonDialog for both, since what it remembers between the two is the point. The font
 * tests count on the Liberation and DejaVu families being installed.
 */
#include "platform/dialogs/color_dialog.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/desktop_common_dialog.h"
#include "platform/dialogs/font_dialog.h"
#include "platform/dialogs/font_families.h"
#include "support/dialog_driver.h"
#include "support/fake_printer_system.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

using platform::ColorDialog;
using platform::FontDialog;
using testsupport::whenShown;

namespace {

// Each call gives a new object, so no choice remembered in one test reaches another.
std::unique_ptr<platform::DesktopCommonDialog> realDialogs()
{
    return std::make_unique<platform::DesktopCommonDialog>(
        nullptr, std::make_unique<testsupport::FakePrinterSystem>());
}

// The texts come in row order, so a comparison with this list checks the order as well.
QStringList itemsOf(const QListWidget *list)
{
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row)->text();
    return items;
}

// The row is scrolled into view first, because the click goes to a point in the viewport and a row
// further down would lie outside it. A text that isn't listed fails the test, but QVERIFY2 leaves
// only this helper and the caller carries on.
void clickItem(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    list->scrollToItem(found.first());
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// With everything selected, the first key replaces the old size. An empty text sends no key at all
// and leaves the old size standing, still selected.
void typeSize(QLineEdit *size, const QString &text)
{
    size->selectAll();
    QTest::keyClicks(size, text);
}

QPushButton *buttonOf(QDialog &dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.findChild<QDialogButtonBox *>()->button(which);
}

// Red goes in the lowest byte, then green, then blue: red 0x12, green 0x34 and blue 0x56 give
// 0x563412.
quint32 colorReferenceOf(const QColor &color)
{
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

// The basic colour cells, and the one marked as current (-1: none).
int markedCell(QDialog &dialog)
{
    // The cells are named from basicColor0 up to one below BasicColorCount, and each of them must
    // exist, as the result of findChild is used unchecked.
    for (int index = 0; index < ColorDialog::BasicColorCount; ++index) {
        if (dialog.findChild<QToolButton *>(QString("basicColor%1").arg(index))->isChecked())
            return index;
    }
    return -1;
}

} // namespace

class FormatDialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void fontDialogOffersTheInstalledFontsAndNoEffects()
    {
        FontDialog dialog("Liberation Serif", 12);
        QStringList expected;
        // Private families are meant for the system's own use and are no choice for a user, so
        // they are taken out before the lists are compared.
        for (const QString &family : QFontDatabase::families()) {
            if (!QFontDatabase::isPrivateFamily(family))
                expected << family;
        }
        QCOMPARE(itemsOf(dialog.findChild<QListWidget *>("fontFamilies")),
                 platform::userFontFamilies(expected));
        const auto *styles = dialog.findChild<QListWidget *>("fontStyles");
        // The styles must be those the font database gives for the family, in its order.
        QCOMPARE(itemsOf(styles), QFontDatabase::styles("Liberation Serif"));
        QCOMPARE(styles->currentItem()->text(), QString("Regular"));
        QVERIFY(dialog.findChildren<QCheckBox *>().isEmpty());
        // OK and Cancel are the two. A further push button, like a check box for an effect, would
        // be one the dialog isn't meant to have.
        QCOMPARE(dialog.findChildren<QPushButton *>().size(), 2);
    }

    void fontFamiliesAreListedOnceByTheirOwnName_data()
    {
        QTest::addColumn<QStringList>("qtFamilies");
        QTest::addColumn<QStringList>("listed");

        QTest::newRow("no maker named") << QStringList{"DejaVu Sans", "DejaVu Serif"}
                                        << QStringList{"DejaVu Sans", "DejaVu Serif"};
        // Qt adds the maker in brackets when a family name has several. The spellings "urw" and
        // "URW " count as one maker and "UKWN" as none, so P052 has a single maker left and is
        // listed bare.
        QTest::newRow("one maker, two spellings and an unknown one")
            << QStringList{"P052 [urw]", "P052 [UKWN]", "P052 [URW ]", "Z003 [urw]"}
            << QStringList{"P052", "Z003"};
        // With two real makers the bare name would be ambiguous, so both keep their brackets, and
        // only the unknown one is dropped.
        QTest::newRow("two known makers share the name")
            << QStringList{"Helvetica [Adobe]", "Helvetica [Bitstream]", "Helvetica [UKWN]"}
            << QStringList{"Helvetica [Adobe]", "Helvetica [Bitstream]"};
        QTest::newRow("Qt's generic names: left out")
            << QStringList{"DejaVu Sans", "Monospace", "Sans Serif", "Serif"}
            << QStringList{"DejaVu Sans"};
        // Brackets count as a maker only at the end of the name.
        QTest::newRow("brackets inside a name")
            << QStringList{"Odd [Name] Sans"} << QStringList{"Odd [Name] Sans"};
    }

    void fontFamiliesAreListedOnceByTheirOwnName()
    {
        QFETCH(QStringList, qtFamilies);
        QFETCH(QStringList, listed);
        QCOMPARE(platform::userFontFamilies(qtFamilies), listed);
    }

    void fontDialogListsFamiliesThatFontconfigGivesBack()
    {
        FontDialog dialog("DejaVu Sans", 12);
        const QStringList listed = itemsOf(dialog.findChild<QListWidget *>("fontFamilies"));
        // A set drops duplicates, so equal sizes mean that no name is listed twice.
        QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
        // Each name, as the document will carry it, gives back the family it stands for, which
        // Qt names with one of its makers.
        for (const QString &name : listed) {
            const QString resolved = QFontInfo(QFont(name)).family();
            // A name listed with its maker must come back whole. For a bare one the maker is cut
            // off the answer first: "P052 [urw]" becomes "P052". Where the answer has no bracket,
            // indexOf gives -1, and left(-1) returns the whole string.
            QCOMPARE(name.contains(" [") ? resolved : resolved.left(resolved.indexOf(" [")), name);
        }
        // DejaVu Sans calls its upright normal style "Book" and not "Regular", so the preselected
        // style can't be found by one fixed name.
        QCOMPARE(dialog.findChild<QListWidget *>("fontStyles")->currentItem()->text(),
                 QString("Book"));
    }

    void fontDialogKeepsItsLayoutAtAnySizeAndShowsTheRange()
    {
        FontDialog dialog("DejaVu Sans", 12);
        dialog.show();
        // The sizes below mean something only after the window is up and its layouts have run.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto *families = dialog.findChild<QListWidget *>("fontFamilies");
        const auto *sample = dialog.findChild<QWidget *>("fontSample");
        const QSize dialogSize = dialog.size();
        const int listHeight = families->height();
        const int sampleHeight = sample->height();

        auto *size = dialog.findChild<QLineEdit *>("fontSize");
        // 999 is within the range but makes for a huge sample, which must not push the list or the
        // dialog to another size.
        typeSize(size, "999");
        // Room is shared out again once the layouts have run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(dialog.size(), dialogSize);
        QCOMPARE(families->height(), listHeight);
        QCOMPARE(sample->height(), sampleHeight);

        // 5000 is above the upper limit of 1638, so OK is disabled and the label with the range
        // appears.
        typeSize(size, "5000");
        QVERIFY(!buttonOf(dialog, QDialogButtonBox::Ok)->isEnabled());
        const auto *range = dialog.findChild<QLabel *>("fontSizeRange");
        // isVisible is true only while the dialog itself is shown too, another reason for the
        // show() above.
        QVERIFY(range && range->isVisible());
        QCOMPARE(range->text(), QString("1 to 1638"));
        // Beside the size box, on its line.
        const QRect box = size->geometry();
        // Both rectangles are in the coordinates of the parent widget, so the comparison holds
        // only while label and size box share one parent.
        QVERIFY(range->geometry().left() >= box.right());
        // The label's centre has to fall within the height of the box; the two may differ in
        // height.
        QVERIFY(range->geometry().center().y() >= box.top()
                && range->geometry().center().y() <= box.bottom());
    }

    void fontDialogOpensOnItsLastChoiceAndCancelKeepsIt()
    {
        auto dialog = realDialogs();
        dialog->setFontName("Liberation Sans");
        dialog->setFontSize(10);

        QString openedOn;
        whenShown<QDialog>([&](QDialog &shown) {
            auto *families = shown.findChild<QListWidget *>("fontFamilies");
            openedOn = families->currentItem()->text() + " "
                       + shown.findChild<QLineEdit *>("fontSize")->text();
            // The family is clicked before the style, since the styles on offer depend on the
            // family.
            clickItem(families, "Liberation Mono");
            clickItem(shown.findChild<QListWidget *>("fontStyles"), "Bold Italic");
            typeSize(shown.findChild<QLineEdit *>("fontSize"), "13.5");
            QTest::mouseClick(buttonOf(shown, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QVERIFY(platform::confirmed(dialog->ShowFont()));
        QCOMPARE(openedOn, QString("Liberation Sans 10"));
        QCOMPARE(dialog->FontName(), QString("Liberation Mono"));
        // 13.5 has an exact float value, so nothing is lost between the typed text and the stored
        // size.
        QCOMPARE(dialog->FontSize(), 13.5f);

        // The second run must open on what the first one confirmed, and cancelling must drop the
        // family clicked in it.
        whenShown<QDialog>([&](QDialog &shown) {
            openedOn = shown.findChild<QListWidget *>("fontFamilies")->currentItem()->text() + " "
                       + shown.findChild<QLineEdit *>("fontSize")->text();
            clickItem(shown.findChild<QListWidget *>("fontFamilies"), "Liberation Serif");
            QTest::mouseClick(buttonOf(shown, QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        QVERIFY(!platform::confirmed(dialog->ShowFont()));
        QCOMPARE(openedOn, QString("Liberation Mono 13.5"));
        QCOMPARE(dialog->FontName(), QString("Liberation Mono"));
        QCOMPARE(dialog->FontSize(), 13.5f);
    }

    void fontDialogTakesOnlyAUsableSize_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("whole points") << "12" << true;
        QTest::newRow("half a point") << "10.5" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("beyond the largest") << "5000" << false;
    }

    void fontDialogTakesOnlyAUsableSize()
    {
        QFETCH(QString, typed);
        QFETCH(bool, okEnabled);
        FontDialog dialog("Liberation Sans", 12);
        auto *size = dialog.findChild<QLineEdit *>("fontSize");
        typeSize(size, typed);
        // typeSize with an empty text only selects the old size, so a key is needed to delete it.
        // Without this the row "empty" would test the 12 the dialog opened with.
        if (typed.isEmpty())
            QTest::keyClick(size, Qt::Key_Backspace);
        QCOMPARE(buttonOf(dialog, QDialogButtonBox::Ok)->isEnabled(), okEnabled);
    }

    void fontDialogOpensAMissingFontOnTheOneInItsPlace()
    {
        // Arial is not installed; fontconfig puts Liberation Sans, of its metrics, in its place.
        FontDialog dialog("Arial", 9);
        const QListWidgetItem *current
            = dialog.findChild<QListWidget *>("fontFamilies")->currentItem();
        // Checked before use: a list without a current row gives null here.
        QVERIFY(current);
        QCOMPARE(current->text(), QString("Liberation Sans"));
    }

    void colorDialogIsTheBasicColoursAndNothingMore()
    {
        ColorDialog dialog(0);
        QCOMPARE(dialog.findChildren<QToolButton *>().size(), ColorDialog::BasicColorCount);
        // The colour cells are tool buttons and not push buttons, so only OK and Cancel are
        // counted.
        QCOMPARE(dialog.findChildren<QPushButton *>().size(), 2);
        // Black is the first basic colour, and the dialog's colour before any choice.
        QCOMPARE(markedCell(dialog), 0);
        // Makes sure that cell 0 really stands for black in Qt's own table, which the check above
        // takes for granted.
        QCOMPARE(QColorDialog::standardColor(0), QColor(Qt::black));
    }

    void colorDialogStartsFromItsLastColourWithRgbInit_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("openedOn");
        // 5 is RGBINIT (1) plus PREVENTFULLOPEN (4). With RGBINIT set the dialog opens on cell 17,
        // the one picked in the first run; without it, on black in cell 0.
        QTest::newRow("RGBINIT|PREVENTFULLOPEN: the last colour") << 5 << 17;
        QTest::newRow("no flags: black") << 0 << 0;
    }

    void colorDialogStartsFromItsLastColourWithRgbInit()
    {
        QFETCH(int, flags);
        QFETCH(int, openedOn);
        auto dialog = realDialogs();
        // The cell with the number 17 must carry Qt's standard colour 17, so the expected value is
        // taken from the same table.
        const quint32 picked = colorReferenceOf(QColorDialog::standardColor(17));
        whenShown<QDialog>([](QDialog &shown) {
            QTest::mouseClick(shown.findChild<QToolButton *>("basicColor17"), Qt::LeftButton);
            QTest::mouseClick(buttonOf(shown, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QVERIFY(platform::confirmed(dialog->ShowColor()));
        QCOMPARE(dialog->Color(), picked);

        dialog->setFlags(flags);
        // -2 is a value markedCell never returns, so a handler that did not run can't be taken for
        // a dialog without a marked cell.
        int marked = -2;
        whenShown<QDialog>([&](QDialog &shown) {
            marked = markedCell(shown);
            // Another cell is picked before Cancel, so the last check would notice a cancelled
            // colour being kept.
            QTest::mouseClick(shown.findChild<QToolButton *>("basicColor30"), Qt::LeftButton);
            QTest::mouseClick(buttonOf(shown, QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        QVERIFY(!platform::confirmed(dialog->ShowColor()));
        QCOMPARE(marked, openedOn);
        QCOMPARE(dialog->Color(), picked);
    }

    void colorDialogKeepsAColourThatIsNoBasicOne()
    {
        // As a colour reference this is red 0x56, green 0x34 and blue 0x12, which no basic cell
        // has.
        const quint32 unusual = 0x123456;
        whenShown<QDialog>([](QDialog &shown) {
            // OK is pressed without touching a cell, so the colour that comes back is the one the
            // dialog was given.
            QTest::mouseClick(buttonOf(shown, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        ColorDialog dialog(unusual);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // The dialog is a local and outlives exec(), so its cells can still be read after it has
        // closed.
        QCOMPARE(markedCell(dialog), -1);
        QCOMPARE(dialog.colorReference(), unusual);
    }
};

QTEST_MAIN(FormatDialogsTest)
#include "format_dialogs_test.moc"
