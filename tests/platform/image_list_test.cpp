/*
 * Checks that an image list turns silver pixels transparent, stretches later pictures to the size
 * of the first and finds them by exact key, and that loadBitmap goes by a file's contents and not
 * by its name. Small pictures of one colour go in through add and come back through picture, where
 * single pixels are compared.
 */
#include "platform/toolbar/image_list.h"
#include "support/test_support.h"

#include <QFile>
#include <QTest>

using platform::ImageList;

namespace {

constexpr QRgb Silver = qRgb(192, 192, 192);

// The format has no alpha channel, so transparency seen later can only have come from the image
// list.
QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

} // namespace

class ImageListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void silverIsTransparent_data()
    {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<bool>("transparent");

        QTest::newRow("silver 192,192,192") << Silver << true;
        // One step in a single channel is enough to stay opaque: the match is exact, with no
        // tolerance.
        QTest::newRow("near silver 192,192,193") << qRgb(192, 192, 193) << false;
        QTest::newRow("grey 128,128,128") << qRgb(128, 128, 128) << false;
        QTest::newRow("black") << qRgb(0, 0, 0) << false;
        QTest::newRow("white") << qRgb(255, 255, 255) << false;
    }

    void silverIsTransparent()
    {
        QFETCH(QRgb, colour);
        QFETCH(bool, transparent);

        // The background is silver in each row, so pixel (0, 0) must turn transparent whatever
        // colour is set at (3, 4).
        QImage picture = filled(QSize(16, 16), Silver);
        picture.setPixel(3, 4, colour);
        ImageList images;
        images.add("open", picture);

        const QImage shown = images.picture("open").toImage();
        QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(shown.pixel(3, 4)), transparent ? 0 : 255);
        // qRgb sets alpha to 255, so this compares colour and opacity together. It is skipped for
        // a transparent pixel, whose colour no longer matters.
        if (!transparent)
            QCOMPARE(shown.pixel(3, 4), colour);
    }

    void everyPictureHasTheSizeOfTheFirst_data()
    {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("second");

        QTest::newRow("16x16 then 32x32") << QSize(16, 16) << QSize(32, 32);
        QTest::newRow("24x24 then 16x16") << QSize(24, 24) << QSize(16, 16);
        // The proportions differ here, so the second picture must be stretched to fill 16x16, not
        // fitted in with a margin.
        QTest::newRow("16x16 then 16x8") << QSize(16, 16) << QSize(16, 8);
    }

    void everyPictureHasTheSizeOfTheFirst()
    {
        QFETCH(QSize, first);
        QFETCH(QSize, second);

        ImageList images;
        images.add("a", filled(first, qRgb(255, 0, 0)));
        images.add("b", filled(second, qRgb(0, 0, 255)));
        QCOMPARE(images.imageSize(), first);
        QCOMPARE(images.picture("a").size(), first);
        QCOMPARE(images.picture("b").size(), first);
        // Stretched without smoothing: still the one colour throughout.
        const QImage b = images.picture("b").toImage();
        // The far corner, (15, 15) for a 16x16 list, would not be blue if the picture had been
        // padded instead of stretched.
        QCOMPARE(b.pixel(first.width() - 1, first.height() - 1), qRgb(0, 0, 255));
    }

    void picturesAreKeyed()
    {
        ImageList images;
        images.add("open", filled(QSize(16, 16), qRgb(255, 0, 0)));
        images.add("save", filled(QSize(16, 16), qRgb(0, 255, 0)));
        QCOMPARE(images.keys(), QStringList({"open", "save"}));
        QCOMPARE(images.picture("save").toImage().pixel(0, 0), qRgb(0, 255, 0));
        // Keys are case-sensitive, and an unknown key gives a null picture.
        QVERIFY(images.picture("Open").isNull());
        QVERIFY(images.picture("").isNull());
    }

    void loadBitmapReadsOnlyBitmaps_data()
    {
        QTest::addColumn<QByteArray>("format"); // how the file is written; empty: as text
        QTest::addColumn<bool>("loads");

        QTest::newRow("24-bit bitmap") << QByteArray("BMP") << true;
        QTest::newRow("PNG named .bmp") << QByteArray("PNG") << false;
        QTest::newRow("text named .bmp") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray("empty") << false;
        QTest::newRow("missing file") << QByteArray("missing") << false;
    }

    void loadBitmapReadsOnlyBitmaps()
    {
        QFETCH(QByteArray, format);
        QFETCH(bool, loads);

        testsupport::TemporaryWorkingDirectory directory;
        const QString path = directory.filePath("picture.bmp");
        const QImage picture = filled(QSize(16, 16), qRgb(10, 20, 30));
        if (format == "BMP" || format == "PNG") {
            // The explicit format overrides the .bmp suffix, which is how PNG data gets under a
            // bitmap's name.
            QVERIFY(picture.save(path, format.constData()));
        } else if (format != "missing") {
            QFile file(path);
            // Opening for writing creates the file even if nothing follows, as in the "empty" row.
            // The file is closed at the end of this block, so its bytes are written out before
            // loadBitmap reads them.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(format.isEmpty() ? "not a picture\n" : "");
        }

        const QImage loaded = platform::loadBitmap(path);
        QCOMPARE(!loaded.isNull(), loads);
        if (loads) {
            QCOMPARE(loaded.size(), QSize(16, 16));
            QCOMPARE(loaded.pixel(5, 5), qRgb(10, 20, 30));
        }
    }
};

QTEST_MAIN(ImageListTest)
#include "image_list_test.moc"
