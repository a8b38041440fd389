// The text area under a real X server with a window manager, where the frame differs from the
// client area and the manager fits it after the client has been resized: offscreen windows have
// neither. Runs when OSTREL_REAL_X names such a display (scripts/run-window-manager-tests starts
// one with openbox), and skips otherwise.
#include "editor/editor_window.h"
#include "editor/window_layout.h"
#include "platform/control/rich_text_box.h"
#include "platform/control/twips.h"
#include "platform/toolbar/toolbar.h"
#include "support/test_support.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

using editor::EditorWindow;

namespace {

QByteArray realDisplay()
{
    return qgetenv("OSTREL_REAL_X");
}

} // namespace

class WindowManagerLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (realDisplay().isEmpty())
            QSKIP("OSTREL_REAL_X names no X display with a window manager.");
        testsupport::isolateTestEnvironment();
    }

    void textAreaFollowsEveryMaximisation()
    {
        const testsupport::TemporaryWorkingDirectory workingDirectory;
        EditorWindow window;
        window.makeVisible();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A window manager frames the window; without one this test would show nothing.
        QTRY_VERIFY_WITH_TIMEOUT(window.frameGeometry().height() > window.geometry().height(),
                                 10000);
        const QRect available = window.screen()->availableGeometry();
        platform::RichTextBox *text1 = window.text1();
        const double dpiX = text1->logicalDpiX();
        const double dpiY = text1->logicalDpiY();

        // The fault showed in a few of every few dozen maximisations, so the test makes many.
        for (int round = 0; round < 36; ++round) {
            window.showNormal();
            QTRY_VERIFY(!window.isMaximized() && window.width() < available.width());
            window.showMaximized();
            QTRY_VERIFY(window.isMaximized() && window.width() == available.width());

            // Maximised, the frame is the screen's work area, whatever margins Qt last read.
            const editor::TextAreaSize expected
                = editor::textAreaSize(platform::pixelsToTwips(available.width(), dpiX),
                                       platform::pixelsToTwips(available.height(), dpiY),
                                       platform::pixelsToTwips(window.toolbar1()->height(), dpiY));
            const QSize expectedPixels(platform::twipsToPixels(expected.widthTwips, dpiX),
                                       platform::twipsToPixels(expected.heightTwips, dpiY));
            QTRY_COMPARE_WITH_TIMEOUT(text1->size(), expectedPixels, 2000);
            QCOMPARE(window.windowHandle()->frameGeometry().size(), available.size());
        }
    }
};

int main(int argc, char *argv[])
{
    // ctest runs every test offscreen; this one goes to the real display when there is one.
    if (!realDisplay().isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", realDisplay());
    }
    QApplication application(argc, argv);
    WindowManagerLayoutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_manager_layout_test.moc"
