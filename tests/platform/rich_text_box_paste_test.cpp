// Pasted and dropped rich text never reads a file or a URL that its markup names; pictures that
// come with their data are kept, within bounds. Each case pastes between "<" and ">" and checks the
// document's text, its pictures and what is drawn.
#include "platform/control/rich_text_box.h"
#include "support/rich_document.h"
#include "support/test_support.h"

#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <sys/stat.h>

using platform::RichTextBox;

namespace {

// Sends HTML or picture bytes to a shown text box, by clipboard and Ctrl+V or by simulated drag
// events, then compares text, picture count and a grab of the widget. Red is the signal: the small
// test pictures are solid red, so red on screen means one was loaded and drawn. A mime data object
// is given away on delivery, so every delivery gets a new one, along with a new box.
enum class Carrier { Paste, Drop };

QImage red(int side)
{
    return testsupport::filledImage(side, side, Qt::red);
}

// A picture whose header declares 5000 × 5000 pixels, in a few kilobytes.
QByteArray hugePng()
{
    // At one bit a pixel a row takes 628 bytes, about 3 MB for the whole image. The fill is needed
    // because a new QImage is uninitialised, and uniform rows are what compress so well.
    QImage image(5000, 5000, QImage::Format_Mono);
    image.fill(0);
    return testsupport::encodedImage(image, "PNG");
}

QString dataUrl(const QByteArray &bytes)
{
    return "data:image/png;base64," + QString::fromLatin1(bytes.toBase64());
}

// Thresholds leave room for blending at the edges: pure red (255, 0, 0) counts, white (255, 255,
// 255) fails on green. One such pixel is enough, so nothing else in the box may be red.
bool drawsRed(QWidget &widget)
{
    const QImage drawn = widget.grab().toImage();
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60)
                return true;
        }
    }
    return false;
}

// Drawn on the screen, holding "<>" with the caret between the two.
bool showWithCaretBetween(RichTextBox &box)
{
    box.resize(300, 200);
    box.show();
    box.setText("<>");
    box.setSelStart(1);
    return QTest::qWaitForWindowExposed(&box);
}

// Takes ownership of the data on both paths: the clipboard keeps what it is given, and the drop
// path deletes it after the last event. A caller must not use or delete it afterwards.
void deliver(RichTextBox &box, QMimeData *data, Carrier carrier)
{
    if (carrier == Carrier::Paste) {
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    // Dropped where the caret stands: between x and y.
    const QPoint at = box.cursorRect().center();
    // Enter, move and drop follow the order of a real drag, and go to the viewport because
    // cursorRect() is in its coordinates. sendEvent() returns once the event is handled, so events
    // on the stack will do.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &drop);
    delete data;
}

} // namespace

class RichTextBoxPasteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void markupNeverReadsWhatItNames_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text"); // after, the picture as U+FFFC
        QTest::addColumn<bool>("drawsThePicture");

        // Only the names are made here; the test function creates the files, so its two names must
        // stay the same as these.
        const QString local = QDir::temp().filePath("ostrel-paste-test-red.png");
        const QString pipe = QDir::temp().filePath("ostrel-paste-test-pipe.png");
        // /dev/zero has no end, so a read up to the end would never finish.
        QTest::newRow("x<img src=/dev/zero>y") << "<p>x<img src=\"/dev/zero\">y</p>"
                                               << "xy" << false;
        // Opening a pipe for reading blocks while it has no writer, so an attempt would show as a
        // hang.
        QTest::newRow("x<img src=a named pipe>y") << "<p>x<img src=\"" + pipe + "\">y</p>"
                                                  << "xy" << false;
        QTest::newRow("x<img src=a local picture>y") << "<p>x<img src=\"" + local + "\">y</p>"
                                                     << "xy" << false;
        QTest::newRow("x<img src=file:// URL of a local picture>y")
            << "<p>x<img src=\"" + QUrl::fromLocalFile(local).toString() + "\">y</p>"
            << "xy" << false;
        QTest::newRow("x<img src=http://… alt=[a]>y")
            << "<p>x<img src=\"http://127.0.0.1:9/a.png\" alt=\"[a]\">y</p>"
            << "x[a]y" << false;
        QTest::newRow("x<span background-image: a local picture>y")
            << "<p>x<span style=\"background-image: url(" + local + ")\">ab</span>y</p>"
            << "xaby" << false;
        QTest::newRow("x<img src=data: picture>y: kept")
            << "<p>x<img src=\"" + dataUrl(testsupport::encodedImage(red(24), "PNG")) + "\">y</p>"
            << "x\ufffcy" << true;
        QTest::newRow("x<img src=data: picture><img src=/dev/zero>y: the first kept")
            << "<p>x<img src=\"" + dataUrl(testsupport::encodedImage(red(24), "PNG"))
                   + "\"><img src=\"/dev/zero\">y</p>"
            << "x\ufffcy" << true;
        // The data is in the markup, but the declared size is over the bound: not even U+FFFC is
        // left between x and y.
        QTest::newRow("x<img src=data: picture of 5000 × 5000>y")
            << "<p>x<img src=\"" + dataUrl(hugePng()) + "\">y</p>"
            << "xy" << false;
    }

    void markupNeverReadsWhatItNames()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QFETCH(bool, drawsThePicture);
        const QString local = QDir::temp().filePath("ostrel-paste-test-red.png");
        const QString pipe = QDir::temp().filePath("ostrel-paste-test-pipe.png");
        QVERIFY(red(24).save(local));
        // mkfifo() fails on a name that exists, and a failed check returns before the removal at
        // the end, so a leftover pipe must go first.
        QFile::remove(pipe);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

        for (const Carrier carrier : {Carrier::Paste, Carrier::Drop}) {
            RichTextBox box;
            QVERIFY(showWithCaretBetween(box));
            auto *data = new QMimeData;
            data->setHtml(html);
            deliver(box, data, carrier);

            const QString how = carrier == Carrier::Paste ? "pasted" : "dropped";
            QVERIFY2(box.Text() == "<" + text + ">", qPrintable(how + ": " + box.Text()));
            // One also for the row with two img tags, since only the data: picture may become an
            // object in the document.
            QCOMPARE(testsupport::pictureCount(*box.document()), drawsThePicture ? 1 : 0);
            QVERIFY2(drawsRed(box) == drawsThePicture, qPrintable(how));
        }
        QFile::remove(local);
        QFile::remove(pipe);
    }

    void pictureDataIsInsertedWithinBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("inserted");
        QTest::newRow("a 24 × 24 PNG") << testsupport::encodedImage(red(24), "PNG") << true;
        QTest::newRow("a PNG declaring 5000 × 5000") << hugePng() << false;
        QTest::newRow("bytes that are no picture") << QByteArray("not a picture") << false;
    }

    void pictureDataIsInsertedWithinBounds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, inserted);

        RichTextBox box;
        QVERIFY(showWithCaretBetween(box));
        // Refused bytes must leave the document as it was, formatting included, so the RTF is
        // compared and not just the text.
        const QString before = box.TextRTF();
        auto *data = new QMimeData;
        data->setData("image/png", bytes);
        deliver(box, data, Carrier::Paste);

        QCOMPARE(testsupport::pictureCount(*box.document()), inserted ? 1 : 0);
        QCOMPARE(drawsRed(box), inserted);
        if (inserted)
            QCOMPARE(box.Text(), QString("<\ufffc>"));
        else
            QCOMPARE(box.TextRTF(), before);
    }
};

QTEST_MAIN(RichTextBoxPasteTest)
#include "rich_text_box_paste_test.moc"
