/*
 * Builds toolbars and checks the result: the order and texts of the buttons, which picture each
 * key ends up with, and where the text area lands once the toolbar has its height. The picture
 * tests that open an EditorWindow write their bitmaps into a temporary working directory first,
 * because the lookup runs while the window is being constructed. One test skips the window and
 * hands buildToolbar its own list of folders. Layout tests wait until the window is exposed and
 * has taken its new size before they measure anything.
 */
#include "editor/editor_window.h"
#include "editor/toolbar_build.h"
#include "platform/toolbar/image_list.h"
#include "platform/control/rich_text_box.h"
#include "platform/toolbar/toolbar.h"
#include "platform/control/twips.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using editor::EditorWindow;
using platform::ButtonStyle;

namespace {

// qRgb sets alpha to 255, so a comparison with this value also proves that the pixel is opaque.
constexpr QRgb Red = qRgb(255, 0, 0);

// The built-in picture as the toolbar should show it: silver made transparent.
QImage builtInPicture(const QString &fileName)
{
    // ARGB32 has an alpha channel to clear, and setPixel takes a colour there; in an indexed
    // format it would take a palette index.
    QImage picture = QImage(":/assets/" + fileName).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Only opaque pixels of exactly this silver match; a neighbour such as 192, 192, 191
            // keeps its colour.
            if (picture.pixel(x, y) == qRgb(192, 192, 192))
                picture.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    return picture;
}

// A run-length encoded 8-bit bitmap of the given size, all of colour 0, in a few hundred bytes.
QByteArray rle8Bitmap(int width, int height)
{
    // The 14-byte file header and the 40-byte info header. Fields not set below stay zero.
    QByteArray header(54, '\0');
    // Bitmap fields are little-endian: 5500 is 0x157C and is stored as the bytes 7C 15 00 00.
    const auto put32 = [&header](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char((value >> (8 * i)) & 0xff);
    };
    const QByteArray palette(256 * 4, '\0');
    // The length is given because the first byte is a zero, at which a plain C string would end.
    // The pair 0, 1 is the RLE8 code for the end of the bitmap, so no pixel is ever spelled out.
    const QByteArray endOfBitmap("\0\1", 2);
    header[0] = 'B';
    header[1] = 'M';
    put32(2, quint32(header.size() + palette.size() + endOfBitmap.size()));
    // The offset of the pixel data: 54 + 1024 = 1078.
    put32(10, quint32(header.size() + palette.size()));
    put32(14, 40);
    put32(18, quint32(width));
    // A positive height means rows stored bottom-up, the only order the format allows for
    // compressed data.
    put32(22, quint32(height));
    // This field and the next two are set by their low byte alone; the higher bytes are already
    // zero.
    header[26] = 1; // planes
    header[28] = 8; // bits per pixel
    header[30] = 1; // BI_RLE8
    put32(34, quint32(endOfBitmap.size()));
    put32(46, 256); // colours used
    return header + palette + endOfBitmap;
}

} // namespace

// Qt Test runs the private slots one after another. A slot ending in _data fills the rows for the
// slot of the same name, which then runs once per row and builds its window or toolbar anew, so no
// picture or layout carries over.
class ToolbarBuildTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void buttonsOfTheTableInOrder()
    {
        // Declared before the window, so that it is in place when the constructor looks for
        // pictures and is cleaned up only after the window is gone.
        testsupport::TemporaryWorkingDirectory directory;
        EditorWindow window;
        const platform::Toolbar *toolbar1 = window.toolbar1();
        QCOMPARE(toolbar1->objectName(), QString("Toolbar1"));
        QVERIFY(!toolbar1->AllowCustomize());

        struct Expected
        {
            const char *key;
            ButtonStyle style;
            const char *toolTip;
        };
        // Separators have neither key nor texts, and the position in this table is the position on
        // the toolbar.
        const Expected table[] = {
            {"open", ButtonStyle::Default, "Open File"},
            {"save", ButtonStyle::Default, "Save File"},
            {"", ButtonStyle::Separator, ""},
            {"left", ButtonStyle::ButtonGroup, "Align Left"},
            {"center", ButtonStyle::ButtonGroup, "Center"},
            {"right", ButtonStyle::ButtonGroup, "Align Right"},
            {"", ButtonStyle::Separator, ""},
            {"bold", ButtonStyle::Check, "Bold"},
            {"italic", ButtonStyle::Check, "Italic"},
            {"", ButtonStyle::Separator, ""},
            {"customize", ButtonStyle::Check, "Customize Toolbar"},
            {"restore", ButtonStyle::Check, "Restore Toolbar"},
        };
        const QList<platform::ToolbarButton *> &buttons = toolbar1->placedButtons();
        // A failed comparison leaves the test, so the loop below cannot index past the end of the
        // table.
        QCOMPARE(buttons.size(), qsizetype(std::size(table)));
        for (qsizetype index = 0; index < buttons.size(); ++index) {
            const Expected &expected = table[index];
            const platform::ToolbarButton *button = buttons.at(index);
            QCOMPARE(button->Key(), QString(expected.key));
            QCOMPARE(button->Style(), expected.style);
            QCOMPARE(button->ToolTipText(), QString(expected.toolTip));
            QCOMPARE(button->Description(), QString(expected.toolTip));
            // The empty document's caret stands in a left-aligned paragraph.
            QCOMPARE(button->Value(),
                     button->Key() == "left" ? platform::ButtonValue::Pressed
                                             : platform::ButtonValue::Unpressed);
            QVERIFY(!button->MixedState());
            // A separator has no key under which a picture could be looked up.
            if (!button->Key().isEmpty()) {
                // 16 × 16 is the size of the list's pictures, so the icon has no reason to scale
                // and the images can be compared pixel by pixel.
                QCOMPARE(button->icon().pixmap(16, 16).toImage(),
                         window.imageList1().picture(button->Key()).toImage());
            }
        }
        // Ten pictures for nine buttons with a key: "justify" has a picture but no button. The
        // list also has an order of its own, with "right" ahead of "center".
        QCOMPARE(window.imageList1().keys(),
                 QStringList({"open",
                              "save",
                              "left",
                              "right",
                              "center",
                              "justify",
                              "bold",
                              "italic",
                              "customize",
                              "restore"}));
        QCOMPARE(window.imageList1().imageSize(), QSize(16, 16));
    }

    void picturesComeFromTheWorkingDirectoryFirst_data()
    {
        QTest::addColumn<QString>("fileName");
        // Two more values are used: "pipe" makes a named pipe, and "huge" a small file that
        // declares a very large picture.
        QTest::addColumn<QString>("content"); // "bitmap": a red 16x16 bitmap; "text"; "": none
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("fromFile");

        QTest::newRow("open.bmp in the working directory") << "open.bmp"
                                                           << "bitmap"
                                                           << "open" << true;
        QTest::newRow("open.bmp missing: the built-in one") << "open.bmp"
                                                            << ""
                                                            << "open" << false;
        QTest::newRow("open.bmp no bitmap: the built-in one") << "open.bmp"
                                                              << "text"
                                                              << "open" << false;
        // Opening a pipe for reading normally blocks until someone writes to it, so a lookup that
        // simply opened this one would hang the window's construction.
        QTest::newRow("open.bmp a named pipe: the built-in one") << "open.bmp"
                                                                 << "pipe"
                                                                 << "open" << false;
        // 5500 × 5500 is 30,250,000 pixels, about 121 MB at four bytes each, although the file
        // itself is tiny. The declared size has to be judged before the picture is decoded, not
        // the size of the file.
        QTest::newRow("open.bmp declaring 5500 × 5500: the built-in one") << "open.bmp"
                                                                          << "huge"
                                                                          << "open" << false;
        QTest::newRow("Itl.bmp as written") << "Itl.bmp"
                                            << "bitmap"
                                            << "italic" << true;
        // This row relies on a file system that tells upper from lower case.
        QTest::newRow("itl.bmp is not Itl.bmp") << "itl.bmp"
                                                << "bitmap"
                                                << "italic" << false;
        QTest::newRow("jst.bmp loaded though no button shows it") << "jst.bmp"
                                                                  << "bitmap"
                                                                  << "justify" << true;
        QTest::newRow("redo.bmp for restore") << "redo.bmp"
                                              << "bitmap"
                                              << "restore" << true;
    }

    void picturesComeFromTheWorkingDirectoryFirst()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, content);
        QFETCH(QString, key);
        QFETCH(bool, fromFile);

        testsupport::TemporaryWorkingDirectory directory;
        // The empty content matches no branch, which leaves the directory without any picture.
        if (content == "bitmap") {
            QImage picture(16, 16, QImage::Format_RGB888);
            picture.fill(Red);
            QVERIFY(picture.save(directory.filePath(fileName), "BMP"));
        } else if (content == "text") {
            QFile file(directory.filePath(fileName));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The text starts with the two signature bytes of a bitmap, so looking at those alone
            // is not enough to turn the file down.
            file.write("BM not really a bitmap");
        } else if (content == "pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(directory.filePath(fileName)).constData(), 0600),
                     0);
        } else if (content == "huge") {
            QFile file(directory.filePath(fileName));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(rle8Bitmap(5500, 5500));
        }

        EditorWindow window;
        // Converted to the format builtInPicture returns, since images of different formats do not
        // compare equal.
        const QImage shown
            = window.imageList1().picture(key).toImage().convertToFormat(QImage::Format_ARGB32);
        if (fromFile) {
            QCOMPARE(shown.pixel(8, 8), Red);
        } else {
            // The italic fallback row writes "itl.bmp", while the built-in picture is called
            // "Itl.bmp". In the other fallback rows both names are the same.
            const QString builtIn = key == "italic" ? "Itl.bmp" : fileName;
            QCOMPARE(shown, builtInPicture(builtIn));
        }
        // Every other picture is there all the same.
        for (const QString &each : window.imageList1().keys())
            QCOMPARE(window.imageList1().picture(each).size(), QSize(16, 16));
    }

    // The picture for "open" is the first in the list and sets the size for all the others.
    // Pictures over 64 pixels are reduced with their proportions kept, and smaller ones are not
    // enlarged.
    void aLargeFirstPictureIsScaledDownToFit_data()
    {
        QTest::addColumn<QSize>("openBmp");
        QTest::addColumn<QSize>("pictureSize");
        QTest::newRow("400 × 400: 64 × 64") << QSize(400, 400) << QSize(64, 64);
        // The longer side sets the factor: 64 / 400 = 0.16, and 100 × 0.16 = 16.
        QTest::newRow("400 × 100: 64 × 16") << QSize(400, 100) << QSize(64, 16);
        QTest::newRow("64 × 64: as it is") << QSize(64, 64) << QSize(64, 64);
        QTest::newRow("32 × 20: as it is") << QSize(32, 20) << QSize(32, 20);
    }

    void aLargeFirstPictureIsScaledDownToFit()
    {
        QFETCH(QSize, openBmp);
        QFETCH(QSize, pictureSize);
        testsupport::TemporaryWorkingDirectory directory;
        QImage picture(openBmp, QImage::Format_RGB888);
        picture.fill(Red);
        QVERIFY(picture.save(directory.filePath("open.bmp"), "BMP"));

        EditorWindow window;
        for (const QString &each : window.imageList1().keys())
            QCOMPARE(window.imageList1().picture(each).size(), pictureSize);
        const QImage shown = window.imageList1().picture("open").toImage();
        QCOMPARE(shown.pixel(pictureSize.width() / 2, pictureSize.height() / 2), Red);
        // The buttons fit the toolbar, and the text area starts below it.
        window.makeVisible();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A maximized window might not take the size asked for next.
        window.showNormal();
        window.resize(900, 600);
        // The window system may apply a new size later, so the comparison is repeated until it
        // holds or times out.
        QTRY_COMPARE(window.size(), QSize(900, 600));
        const platform::Toolbar *toolbar1 = window.toolbar1();
        // One row, as high as its buttons need: a picture and the button's frame.
        const int rowHeight = platform::twipsToPixels(630, toolbar1->logicalDpiY());
        // At 96 dpi, 630 twips are 42 pixels. Pictures 64 high allow max(42, 80) = 80, while
        // pictures 20 high allow max(42, 36) = 42.
        QVERIFY(toolbar1->height() <= std::max(rowHeight, pictureSize.height() + 16));
        for (const platform::ToolbarButton *button : toolbar1->placedButtons())
            QVERIFY(toolbar1->rect().contains(button->geometry()));
        QCOMPARE(window.text1()->y(), toolbar1->height());
    }

    void aPictureComesFromTheFirstFolderThatHoldsIt()
    {
        // The working directory, then the installed data folder, then the built-in picture.
        QTemporaryDir working;
        QTemporaryDir installed;
        // Returns the outcome of saving instead of checking it here, because QVERIFY leaves the
        // enclosing function with a plain return and does not fit a lambda that returns a value.
        const auto writeBitmap = [](const QString &path, QRgb colour) {
            QImage picture(16, 16, QImage::Format_RGB888);
            picture.fill(colour);
            return picture.save(path, "BMP");
        };
        QVERIFY(writeBitmap(working.filePath("bld.bmp"), Red));
        QVERIFY(writeBitmap(installed.filePath("bld.bmp"), qRgb(0, 0, 255)));
        // Each key covers one step of the search: "bold" is in both folders and the first wins,
        // "save" is only in the second, and "open" is in neither.
        QVERIFY(writeBitmap(installed.filePath("save.bmp"), qRgb(0, 128, 0)));

        platform::Toolbar toolbar1;
        platform::ImageList imageList1;
        editor::buildToolbar(toolbar1, imageList1, {working.path(), installed.path()});
        const auto centre = [&imageList1](const char *key) {
            return imageList1.picture(key)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32)
                .pixel(8, 8);
        };
        QCOMPARE(centre("bold"), Red);
        QCOMPARE(centre("save"), qRgb(0, 128, 0));
        QCOMPARE(imageList1.picture("open").toImage().convertToFormat(QImage::Format_ARGB32),
                 builtInPicture("open.bmp"));
    }

    void textAreaStartsBelowTheToolbarRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");

        QTest::newRow("wide window: one row") << 900 << 1;
        QTest::newRow("narrow window: the rows wrap") << 120 << 3;
    }

    // The expected positions are worked out in twips and then turned into pixels, so the test
    // follows the screen's resolution instead of assuming one.
    void textAreaStartsBelowTheToolbarRows()
    {
        QFETCH(int, width);
        QFETCH(int, rows);

        EditorWindow window;
        window.makeVisible();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showNormal();
        window.resize(width, 600);
        QTRY_COMPARE(window.size(), QSize(width, 600));

        const platform::Toolbar *toolbar1 = window.toolbar1();
        platform::RichTextBox *text1 = window.text1();
        const double dpiY = text1->logicalDpiY();
        const int rowHeight = platform::twipsToPixels(630, dpiY);
        // At 96 dpi one row is 42 pixels high and three rows are 126. The toolbar spans the full
        // width in both cases.
        QCOMPARE(toolbar1->geometry(), QRect(0, 0, window.width(), rows * rowHeight));
        for (const platform::ToolbarButton *button : toolbar1->placedButtons())
            QVERIFY(toolbar1->rect().contains(button->geometry()));
        QCOMPARE(text1->pos(), QPoint(0, toolbar1->height()));
        // The height is taken from the outer frame, title bar included. With a frame 600 pixels
        // high at 96 dpi that is 9000 twips: one row leaves 9000 - 750 - 630 = 7620, or 508
        // pixels, and three rows leave 6360, or 424 pixels.
        const int outerH = platform::pixelsToTwips(window.frameGeometry().height(), dpiY);
        QCOMPARE(text1->height(), platform::twipsToPixels(outerH - 750 - rows * 630, dpiY));
    }

    void textAreaFollowsWhenTheToolbarChangesItsRows()
    {
        EditorWindow window;
        window.makeVisible();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showNormal();
        window.resize(120, 600);
        QTRY_COMPARE(window.size(), QSize(120, 600));
        platform::Toolbar *toolbar1 = window.toolbar1();
        const int rowHeight = platform::twipsToPixels(630, toolbar1->logicalDpiY());
        // The test needs a wrapped toolbar to start from; with one row already, the change below
        // would show nothing.
        QVERIFY(toolbar1->height() > rowHeight);
        const int textHeight = window.text1()->height();

        // The window keeps its size here, so only the toolbar's own change can move the text area.
        // The checks that follow do not wait, so the new layout must be in place when this call
        // returns.
        toolbar1->setArrangement({"open", "save"});
        QCOMPARE(toolbar1->height(), rowHeight);
        QCOMPARE(window.text1()->y(), rowHeight);
        QVERIFY(window.text1()->height() > textHeight);
    }
};

// Supplies main(). The class is declared in a source file, so the moc output has to be included
// after it.
QTEST_MAIN(ToolbarBuildTest)
#include "toolbar_build_test.moc"
