/*
 * Checks the toolbar through its public calls and simulated events: which buttons of a run stay
 * pressed, how buttons are painted, how rows wrap, how an arrangement is saved and restored, and
 * when a double-click opens the customize dialog. Most tests start from a drawing such as "g1 g2 |
 * t1", which TestToolbar turns into real buttons and drawn() into an arrangement list, so that
 * input and expected result share one notation. The save and restore tests go through a common
 * settings file, which is why the settings are cleared before each test runs.
 */
#include "platform/toolbar/image_list.h"
#include "platform/toolbar/toolbar.h"
#include "platform/toolbar/toolbar_customize_dialog.h"
#include "platform/control/twips.h"
#include "support/modal_dialog_script.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QRect>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

using platform::ButtonStyle;
using platform::ButtonValue;
using platform::Toolbar;
using platform::ToolbarButton;

namespace {

// A toolbar drawn as text: "|" is a separator, a key starting with "g" a group button, "t" a
// toggle button, anything else a push button. Each key has a picture of its own colour.
struct TestToolbar
{
    explicit TestToolbar(const QString &drawing)
    {
        const QStringList keys = drawing.split(u' ', Qt::SkipEmptyParts);
        int hue = 0;
        for (const QString &key : keys) {
            QImage picture(16, 16, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(hue, 255, 200));
            // 37 and 360 have no common factor, so the hues 0, 37, 74 and so on repeat only after
            // 360 keys.
            hue = (hue + 37) % 360;
            images.add(key, picture);
        }
        toolbar.setImageList(images);
        for (const QString &key : keys) {
            if (key == "|")
                toolbar.addButton({}, ButtonStyle::Separator);
            else if (key.startsWith(u'g'))
                toolbar.addButton(key, ButtonStyle::ButtonGroup, key);
            else if (key.startsWith(u't'))
                toolbar.addButton(key, ButtonStyle::Check, key);
            else
                toolbar.addButton(key, ButtonStyle::Default, key);
        }
        // The height is asked for at the same width the toolbar gets, so its rows fit exactly. At
        // 2000 pixels the drawings used here take a single row.
        toolbar.resize(2000, toolbar.heightForWidth(2000));
        host.show();
    }

    ToolbarButton *button(const QString &key) const { return toolbar.Buttons(key); }

    // Also reports buttons that are off the toolbar, which the check on g4 after its removal
    // depends on. Callers compare whole lists, so the order counts too.
    QStringList pressed() const
    {
        QStringList keys;
        for (const ToolbarButton *each : toolbar.keyedButtons()) {
            if (each->Value() == ButtonValue::Pressed)
                keys << each->Key();
        }
        return keys;
    }

    // Members are destroyed in reverse order: the host goes first and takes the toolbar with it,
    // then the images.
    platform::ImageList images;
    // Placed by hand inside a window, as in the editor, so its size is whatever it is given.
    QWidget host;
    // Owned by the host as its child widget and never deleted through this reference. The host
    // must be declared above, because its address is used here.
    Toolbar &toolbar = *new Toolbar(&host);
};

// "p1 | g1" becomes {"p1", "", "g1"}. Extra spaces in the drawing are skipped, so an empty entry
// can come only from a "|".
QStringList drawn(const QString &drawing)
{
    QStringList arrangement = drawing.split(u' ', Qt::SkipEmptyParts);
    std::replace(arrangement.begin(), arrangement.end(), QString("|"), QString());
    return arrangement;
}

// What the settings file itself holds under the toolbar's place, read as text.
QString savedLine()
{
    QFile file(QSettings().fileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // In the INI format the first part of a settings key names the section and later slashes are
    // written as backslashes: 1/MyToolbar/True is a line starting with MyToolbar\True= under [1].
    // The section itself is not checked here.
    const auto found = std::find_if(lines.begin(), lines.end(), [](const QString &line) {
        return line.startsWith("MyToolbar\\True=");
    });
    return found == lines.end() ? QString() : *found;
}

} // namespace

// Qt Test calls a slot ending in _data first to fill the table for the slot of the same name, and
// runs init() again before every row, so no row sees settings saved by another.
class ToolbarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }
    void init() { QSettings().clear(); }

    void groupButtonsPressOneOfTheirRun_data()
    {
        // Both pressed columns must list keys in the order pressed() reports them, as the lists
        // are compared entry by entry.
        QTest::addColumn<QString>("drawing");
        QTest::addColumn<QStringList>("pressedBefore");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("pressedAfter");

        QTest::newRow("[g1] g2 g3: click g2")
            << "g1 g2 g3" << QStringList{"g1"} << "g2" << QStringList{"g2"};
        QTest::newRow("g1 [g2] | [g3] g4: click g1, the other run keeps g3")
            << "g1 g2 | g3 g4" << QStringList{"g2", "g3"} << "g1" << QStringList{"g1", "g3"};
        // The click changes no value here, yet the test still expects one ButtonClick signal for
        // it.
        QTest::newRow("[g1] g2: click g1 again, it stays pressed")
            << "g1 g2" << QStringList{"g1"} << "g1" << QStringList{"g1"};
        QTest::newRow("g1 [g2] p [g3]: a push button splits the runs")
            << "g1 g2 p g3" << QStringList{"g2", "g3"} << "g1" << QStringList{"g1", "g3"};
        QTest::newRow("[g1] t: a toggle button is no member")
            << "g1 t" << QStringList{"g1"} << "t" << QStringList{"g1", "t"};
    }

    void groupButtonsPressOneOfTheirRun()
    {
        QFETCH(QString, drawing);
        QFETCH(QStringList, pressedBefore);
        QFETCH(QString, clicked);
        QFETCH(QStringList, pressedAfter);

        TestToolbar bar(drawing);
        for (const QString &key : pressedBefore)
            bar.button(key)->setValue(ButtonValue::Pressed);
        // Confirms the starting state, so that a failure further down can be put down to the
        // click.
        QCOMPARE(bar.pressed(), pressedBefore);

        // Created after the values are set, so the count covers the click alone.
        QSignalSpy clicks(&bar.toolbar, &Toolbar::ButtonClick);
        QTest::mouseClick(bar.button(clicked), Qt::LeftButton);
        QCOMPARE(bar.pressed(), pressedAfter);
        QCOMPARE(clicks.count(), 1);
        // The toolbar has pressed the button when it hands it over.
        QCOMPARE(clicks.at(0).at(0).value<ToolbarButton *>(), bar.button(clicked));
    }

    void settingAValueKeepsAtMostOnePressedInARun()
    {
        TestToolbar bar("g1 g2 g3 | g4 g5");
        bar.button("g1")->setValue(ButtonValue::Pressed);
        bar.button("g3")->setValue(ButtonValue::Pressed);
        // Pressing g3 released g1, as both belong to the run before the separator.
        QCOMPARE(bar.pressed(), QStringList{"g3"});
        // Code may release the pressed button and leave its run with none, which a click cannot
        // do: clicking a pressed group button keeps it pressed.
        bar.button("g3")->setValue(ButtonValue::Unpressed);
        QCOMPARE(bar.pressed(), QStringList{});

        // Moving g4 beside g3 joins two runs with a pressed button each: the first one stays.
        bar.button("g1")->setValue(ButtonValue::Pressed);
        // g1 and g4 may both be pressed at this point, because the separator still keeps their
        // runs apart.
        bar.button("g4")->setValue(ButtonValue::Pressed);
        bar.toolbar.setArrangement(drawn("g1 g2 g3 g4 | g5"));
        QCOMPARE(bar.pressed(), QStringList{"g1"});

        // A button taken off the toolbar belongs to no run.
        bar.toolbar.setArrangement(drawn("g1 g2 g3 | g5"));
        // If g4 still counted as a member of its old run or of the first one, pressing it could
        // release a neighbour; g1 has to stay pressed.
        bar.button("g4")->setValue(ButtonValue::Pressed);
        QCOMPARE(bar.pressed(), QStringList({"g1", "g4"}));
    }

    void toggleAndPushButtonsAndSeparators()
    {
        TestToolbar bar("t p |");
        QSignalSpy clicks(&bar.toolbar, &Toolbar::ButtonClick);

        QTest::mouseClick(bar.button("t"), Qt::LeftButton);
        QCOMPARE(bar.button("t")->Value(), ButtonValue::Pressed);
        QTest::mouseClick(bar.button("t"), Qt::LeftButton);
        QCOMPARE(bar.button("t")->Value(), ButtonValue::Unpressed);

        QTest::mouseClick(bar.button("p"), Qt::LeftButton);
        QCOMPARE(bar.button("p")->Value(), ButtonValue::Unpressed);
        // A push button ignores the value it is given and stays unpressed.
        bar.button("p")->setValue(ButtonValue::Pressed);
        QCOMPARE(bar.button("p")->Value(), ButtonValue::Unpressed);

        // A separator has no key to look it up by, so it is taken by position: in "t p |" it is
        // entry 2.
        ToolbarButton *separator = bar.toolbar.placedButtons().at(2);
        QCOMPARE(separator->Style(), ButtonStyle::Separator);
        QCOMPARE(separator->Key(), QString());
        QTest::mouseClick(separator, Qt::LeftButton);

        // Two clicks on t and one on p make three; the click on the separator and the setValue()
        // call on p add none. Entry 2 is therefore the click on p.
        QCOMPARE(clicks.count(), 3);
        QCOMPARE(clicks.at(2).at(0).value<ToolbarButton *>(), bar.button("p"));
    }

    void mixedStateLooksIndeterminateOverItsValue_data()
    {
        QTest::addColumn<bool>("pressed");
        QTest::newRow("raised button") << false;
        QTest::newRow("pressed button") << true;
    }

    void mixedStateLooksIndeterminateOverItsValue()
    {
        QFETCH(bool, pressed);
        TestToolbar bar("t");
        ToolbarButton *button = bar.button("t");
        const ButtonValue value = pressed ? ButtonValue::Pressed : ButtonValue::Unpressed;
        button->setValue(value);
        // Taken after the value is set, so the two images differ by the mixed state alone.
        const QImage plain = button->grab().toImage();

        button->setMixedState(true);
        QVERIFY(button->MixedState());
        // The mixed state lies over the value without replacing it, so clearing it later can bring
        // the old look back.
        QCOMPARE(button->Value(), value);
        const QImage mixed = button->grab().toImage();
        QVERIFY(mixed != plain);
        // The picture is greyed out: no pixel keeps the picture's strong colour.
        const QRgb colour = bar.images.picture("t").toImage().pixel(8, 8);
        // The picture is filled with one colour, so the pixel at its centre stands for all of it.
        // The whole button is searched because the place where the picture is drawn is not
        // assumed.
        bool colourShown = false;
        for (int y = 0; y < mixed.height(); ++y) {
            for (int x = 0; x < mixed.width(); ++x)
                colourShown = colourShown || mixed.pixel(x, y) == colour;
        }
        QVERIFY(!colourShown);

        button->setMixedState(false);
        // Compared pixel by pixel: nothing of the mixed look may remain.
        QCOMPARE(button->grab().toImage(), plain);
    }

    void toolTipsAreShown()
    {
        TestToolbar bar("p");
        ToolbarButton *button = bar.button("p");
        button->setToolTipText("Open File");
        QCOMPARE(button->ToolTipText(), QString("Open File"));
        // The event is built by hand to avoid waiting for the hover delay. It carries the same
        // point twice, in button and in screen coordinates.
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(button, &help);
        QTRY_COMPARE(QToolTip::text(), QString("Open File"));
        // The tip is global to the application, so it is taken down before other tests run.
        QToolTip::hideText();
    }

    void rowsWrapWhenTheToolbarIsNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide: one row") << 1000;
        QTest::newRow("a few buttons a row") << 100;
        QTest::newRow("narrower than one button: one a row") << 10;
    }

    void rowsWrapWhenTheToolbarIsNarrow()
    {
        QFETCH(int, width);
        TestToolbar bar("p1 p2 | g1 g2 g3 | t1 t2 | t3 t4");
        Toolbar &toolbar = bar.toolbar;
        // A twip is 1/1440 inch, so at 96 dpi a row of 630 twips is 630 * 96 / 1440 = 42 pixels
        // high.
        const int rowHeight = platform::twipsToPixels(630, toolbar.logicalDpiY());
        QCOMPARE(toolbar.heightForWidth(2000), rowHeight);

        const int height = toolbar.heightForWidth(width);
        QCOMPARE(height % rowHeight, 0);
        toolbar.resize(width, height);
        QTRY_COMPARE(toolbar.size(), QSize(width, height));

        // Read row by row, the buttons come in their order; each row is full: its next button
        // would not have fitted on it.
        const QList<ToolbarButton *> &buttons = toolbar.placedButtons();
        QSet<int> rows;
        for (qsizetype index = 0; index < buttons.size(); ++index) {
            const QRect here = buttons.at(index)->geometry();
            QVERIFY(buttons.at(index)->isVisible());
            const int row = here.top() / rowHeight;
            // Top and bottom edge fall into the same row, so no button straddles two. With rows of
            // 42 pixels, a button from 45 to 80 is in row 1 by both divisions.
            QCOMPARE(here.bottom() / rowHeight, row);
            rows << row;
            if (index == 0)
                continue;
            const QRect before = buttons.at(index - 1)->geometry();
            if (before.top() / rowHeight == row) {
                QVERIFY(here.left() > before.right());
                // A button must end inside the toolbar unless it is wider than the toolbar, when
                // no row could hold it.
                QVERIFY(here.right() < width || width < here.width());
            } else {
                QCOMPARE(row, before.top() / rowHeight + 1);
                // QRect::right() is the last pixel inside, so adding 1 gives the first free one.
                // The 4 pixels leave room for margins: at width 100, a previous right edge of 80
                // and a button 24 wide give 105 > 96, so the wrap was needed.
                QVERIFY(before.right() + 1 + here.width() > width - 4);
            }
        }
        // The height has no spare row: each row it counts holds at least one button.
        QCOMPARE(int(rows.size()) * rowHeight, height);
        if (width >= 1000)
            QCOMPARE(rows.size(), 1);
        // Separators are placed buttons too, so they also get a row to themselves at this width.
        if (width == 10)
            QCOMPARE(rows.size(), buttons.size());
    }

    void rowsGrowForPicturesTallerThanARow()
    {
        // A user may replace the first bitmap with a large one: the pictures take its size.
        platform::ImageList images;
        // 64 pixels is more than the 42 of a plain row at 96 dpi, so the row has to grow.
        QImage large(64, 64, QImage::Format_RGB32);
        large.fill(Qt::darkGreen);
        images.add("p1", large);
        QWidget host;
        auto *toolbar = new Toolbar(&host);
        toolbar->setImageList(images);
        ToolbarButton *button = toolbar->addButton("p1", ButtonStyle::Default, "p1");
        toolbar->addButton({}, ButtonStyle::Separator);

        const int height = toolbar->heightForWidth(2000);
        QVERIFY(height > platform::twipsToPixels(630, toolbar->logicalDpiY()));
        toolbar->resize(2000, height);
        host.show();
        // Polled, because the layout may settle only after the window is shown.
        QTRY_VERIFY(toolbar->rect().contains(button->geometry()));
        QCOMPARE(button->iconSize(), QSize(64, 64));
    }

    void picturesOutliveTheListTheyCameFrom()
    {
        // The editor window's list is a member, its toolbar a child widget deleted after it.
        Toolbar toolbar;
        {
            platform::ImageList images;
            QImage picture(16, 16, QImage::Format_RGB32);
            picture.fill(Qt::darkRed);
            images.add("p1", picture);
            toolbar.setImageList(images);
        }
        // The list is already destroyed when the button asks for its picture, so the toolbar must
        // hold the pictures itself, not a pointer to the caller's list.
        ToolbarButton *button = toolbar.addButton("p1", ButtonStyle::Default, "p1");
        QCOMPARE(button->iconSize(), QSize(16, 16));
        // Reads an actual pixel: the right size alone would not show that the picture data
        // survived.
        QCOMPARE(button->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::darkRed));
        QCOMPARE(toolbar.imageList()->keys(), QStringList{"p1"});
    }

    void buttonsAreFoundByKeyOnTheToolbarOrOff()
    {
        TestToolbar bar("p1 | t1");
        ToolbarButton *t1 = bar.button("t1");
        QVERIFY(t1);
        QCOMPARE(t1->Key(), QString("t1"));
        QCOMPARE(t1->Style(), ButtonStyle::Check);
        // Keys are case-sensitive, and an empty key finds nothing even though the separator on
        // this toolbar has one.
        QCOMPARE(bar.toolbar.Buttons("T1"), nullptr);
        QCOMPARE(bar.toolbar.Buttons(""), nullptr);

        t1->setValue(ButtonValue::Pressed);
        bar.toolbar.setArrangement(drawn("p1"));
        // Taking a button off hides it but keeps the same object, so pointers held by callers stay
        // valid and its pressed state is there when it returns.
        QCOMPARE(bar.toolbar.Buttons("t1"), t1);
        QVERIFY(!t1->isVisible());
        bar.toolbar.setArrangement(drawn("t1 p1"));
        QCOMPARE(t1->Value(), ButtonValue::Pressed);
        QVERIFY(t1->isVisible());
    }

    void savedArrangementComesBack()
    {
        TestToolbar bar("p1 p2 | g1 g2 | t1");
        bar.toolbar.SaveToolbar("1", "MyToolbar", "True");
        // QSettings writes a string list as items joined by ", ". A separator is an empty item,
        // seen as two commas with a space between them.
        QCOMPARE(savedLine(), QString("MyToolbar\\True=p1, p2, , g1, g2, , t1"));

        bar.toolbar.setArrangement(drawn("t1 | | p1"));
        // Created after the rearrangement, so it counts what the restore emits: one Change for the
        // whole arrangement, not one per button.
        QSignalSpy changes(&bar.toolbar, &Toolbar::Change);
        bar.toolbar.RestoreToolbar("1", "MyToolbar", "True");
        QCOMPARE(bar.toolbar.arrangement(), drawn("p1 p2 | g1 g2 | t1"));
        QCOMPARE(changes.count(), 1);

        // Each save replaces the one before.
        bar.toolbar.setArrangement(drawn("g2"));
        bar.toolbar.SaveToolbar("1", "MyToolbar", "True");
        bar.toolbar.setArrangement(drawn("p1"));
        bar.toolbar.RestoreToolbar("1", "MyToolbar", "True");
        QCOMPARE(bar.toolbar.arrangement(), drawn("g2"));
    }

    void restoreSkipsWhatItDoesNotKnow_data()
    {
        // An invalid QVariant means that nothing is written, which is how the "nothing saved" row
        // works.
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<QStringList>("restored");

        const QStringList unchanged = drawn("t1 | p1");
        QTest::newRow("nothing saved") << QVariant() << unchanged;
        QTest::newRow("an empty list") << QVariant(QStringList{}) << unchanged;
        QTest::newRow("unknown keys of another version skipped")
            << QVariant(QStringList{"p2", "zoom", "", "Bold", "g1"}) << drawn("p2 | g1");
        // The first place wins: the second p1 is dropped and p2 stays behind the first.
        QTest::newRow("a key twice: placed once")
            << QVariant(QStringList{"p1", "p2", "p1"}) << drawn("p1 p2");
        QTest::newRow("one key, read back as a string") << QVariant("g2") << drawn("g2");
        QTest::newRow("a number") << QVariant(42) << unchanged;
        QTest::newRow("a rectangle") << QVariant(QRect(1, 2, 3, 4)) << unchanged;
        QTest::newRow("only unknown keys") << QVariant(QStringList{"x", "y"}) << unchanged;
        QTest::newRow("only separators") << QVariant(QStringList{"", ""}) << unchanged;
        // The toolbar's built-in arrangement has 7 entries, so 28 is the longest list taken.
        QTest::newRow("10^6 separators and a key: damaged")
            << QVariant(QStringList(1'000'000, QString()) << "p1") << unchanged;
        // One key and 28 separators make 29 entries, one over the limit, so the whole list is
        // refused and not cut short. The next row has 1 + 27 = 28 entries and is accepted.
        QTest::newRow("29 entries: damaged")
            << QVariant(QStringList{"p1"} << QStringList(28, QString())) << unchanged;
        QTest::newRow("28 entries: separators side by side as one")
            << QVariant(QStringList{"p1"} << QStringList(27, QString())) << drawn("p1 |");
        QTest::newRow("p1 | | | g1: p1 | g1")
            << QVariant(QStringList{"p1", "", "", "", "g1"}) << drawn("p1 | g1");
        // Dropping zoom brings its two separators together, so separators have to be merged after
        // unknown keys are removed, or "p1 | | g1" would result.
        QTest::newRow("p1 | zoom | g1, zoom unknown: p1 | g1")
            << QVariant(QStringList{"p1", "", "zoom", "", "g1"}) << drawn("p1 | g1");
    }

    void restoreSkipsWhatItDoesNotKnow()
    {
        QFETCH(QVariant, saved);
        QFETCH(QStringList, restored);

        TestToolbar bar("p1 p2 | g1 g2 | t1");
        // Differs from the built-in arrangement, so an unchanged toolbar can be told from one that
        // was reset.
        bar.toolbar.setArrangement(drawn("t1 | p1"));
        if (saved.isValid()) {
            // The inner scope destroys this object, which flushes the value before
            // RestoreToolbar() reads it.
            QSettings settings;
            settings.setValue("1/MyToolbar/True", saved);
        }
        bar.toolbar.RestoreToolbar("1", "MyToolbar", "True");
        QCOMPARE(bar.toolbar.arrangement(), restored);
    }

    void settingsFileThatIsNoRegularFileIsLeftAlone_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("a named pipe") << true;
        QTest::newRow("a folder") << false;
    }

    void settingsFileThatIsNoRegularFileIsLeftAlone()
    {
        QFETCH(bool, pipe);
        TestToolbar bar("p1 p2 | g1 g2 | t1");
        bar.toolbar.setArrangement(drawn("t1 | p1"));
        const QString path = QSettings().fileName();
        // mkfifo() and mkdir() fail when the name is already taken, so any settings file has to go
        // first.
        QFile::remove(path);
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(pipe ? ::mkfifo(name.constData(), 0600) : ::mkdir(name.constData(), 0700), 0);
        // Runs even when a failed check leaves the function early; otherwise later tests would
        // find a pipe or folder in place of their settings file.
        const auto cleanUp = qScopeGuard([&] { pipe ? QFile::remove(path) : QDir().rmdir(path); });

        // Opening a pipe with nobody at the other end normally blocks, so a toolbar that did not
        // check the file type first could hang here.
        bar.toolbar.SaveToolbar("1", "MyToolbar", "True");
        bar.toolbar.RestoreToolbar("1", "MyToolbar", "True");
        QCOMPARE(bar.toolbar.arrangement(), drawn("t1 | p1"));
        struct stat status = {};
        QCOMPARE(::stat(name.constData(), &status), 0);
        // The path must still be what it was: saving may not replace the pipe or folder with a
        // regular file.
        QVERIFY(pipe ? S_ISFIFO(status.st_mode) : S_ISDIR(status.st_mode));
    }

    void doubleClickCustomizesOnlyWhenAllowed_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("customizing off: no dialog") << false;
        QTest::newRow("customizing on: the dialog") << true;
    }

    void doubleClickCustomizesOnlyWhenAllowed()
    {
        QFETCH(bool, allowed);
        TestToolbar bar("p1 p2");
        QVERIFY(!bar.toolbar.AllowCustomize());
        bar.toolbar.setAllowCustomize(allowed);

        // Left empty when customizing is off, so a dialog that opens anyway has no step waiting
        // for it and counts as unexpected.
        std::vector<testsupport::ModalDialogScript::Step> steps;
        if (allowed) {
            steps.push_back([](QWidget *modal) {
                auto *dialog = qobject_cast<platform::ToolbarCustomizeDialog *>(modal);
                QVERIFY(dialog);
                dialog->accept();
            });
        }
        const testsupport::ModalDialogScript script(steps);
        // On the bare toolbar, right of the last button.
        QTest::mouseDClick(&bar.toolbar, Qt::LeftButton, {}, QPoint(1500, 10));
        // With customizing on, this shows that the dialog opened and its step ran. With it off
        // there was no step to begin with, and the count of unexpected dialogs decides.
        QCOMPARE(script.stepsLeft(), 0);
        QCOMPARE(script.unexpectedDialogs(), 0);
    }
};

QTEST_MAIN(ToolbarTest)
#include "toolbar_test.moc"
