/*
 * Sends a splash window keys, clicks and time, and counts how often it calls its hand-over
 * callback. Each test starts with a window freshly shown by init and a count of zero, and cleanup
 * deletes the window if it is still there. The window goes away by itself after a hand-over, so
 * the tests follow it through a guarded pointer and take null as proof that it is gone.
 */
#include "app/splash_window.h"
#include "support/test_support.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

using app::SplashWindow;

class SplashWindowTest : public QObject
{
    Q_OBJECT

private:
    int m_handOvers = 0;
    // Turns null when the window deletes itself, so the delete in cleanup then does nothing
    // instead of deleting twice.
    QPointer<SplashWindow> m_splash;

    void showSplash()
    {
        m_handOvers = 0;
        m_splash = new SplashWindow([this] { ++m_handOvers; });
        m_splash->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_splash));
    }

    // Usable only while the splash exists, since the pointer is followed without a check.
    QWidget *frame() const { return m_splash->findChild<QWidget *>("Frame1"); }

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }
    void init() { showSplash(); }
    void cleanup() { delete m_splash; }

    void loadSetsVersionAndProductName()
    {
        QCOMPARE(m_splash->findChild<QLabel *>("lblVersion")->text(), QString("Version 1.0.0"));
        QCOMPARE(m_splash->findChild<QLabel *>("lblProductName")->text(), QString("Ostrel Edit"));
        QCOMPARE(m_splash->findChild<QLabel *>("lblPlatform")->text(), QString("Windows Version"));
        QVERIFY(m_splash->windowFlags() & Qt::FramelessWindowHint);
    }

    // Enter, escape and backspace count as typing a character, just like letters; arrows, function
    // keys and modifiers pressed alone do not.
    void keysThatTypeACharacterHandOver_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("handsOver");

        QTest::newRow("letter") << int(Qt::Key_A) << true;
        QTest::newRow("digit") << int(Qt::Key_7) << true;
        QTest::newRow("space") << int(Qt::Key_Space) << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << true;
        QTest::newRow("arrow") << int(Qt::Key_Left) << false;
        QTest::newRow("function key") << int(Qt::Key_F5) << false;
        QTest::newRow("shift alone") << int(Qt::Key_Shift) << false;
        QTest::newRow("control alone") << int(Qt::Key_Control) << false;
        QTest::newRow("alt alone") << int(Qt::Key_Alt) << false;
    }

    void keysThatTypeACharacterHandOver()
    {
        QFETCH(int, key);
        QFETCH(bool, handsOver);

        QTest::keyClick(m_splash, Qt::Key(key));
        // The callback runs during the key event itself, so the count is compared at once. The
        // window is deleted later, from the event loop, which is why its end is waited for.
        QCOMPARE(m_handOvers, handsOver ? 1 : 0);
        if (handsOver)
            QTRY_VERIFY(m_splash.isNull());
        else
            QVERIFY(m_splash->isVisible());
    }

    void onlyAClickOnTheBareFrameHandsOver_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("handsOver");

        QTest::newRow("bare frame") << "Frame1" << true;
        QTest::newRow("logo") << "imgLogo" << false;
        QTest::newRow("product name label") << "lblProductName" << false;
        QTest::newRow("version label") << "lblVersion" << false;
        QTest::newRow("margin outside the frame") << "form1" << false;
    }

    void onlyAClickOnTheBareFrameHandsOver()
    {
        QFETCH(QString, target);
        QFETCH(bool, handsOver);

        // "form1" means the window itself, which a search among its children would not find.
        QWidget *widget
            = target == "form1" ? m_splash.data() : m_splash->findChild<QWidget *>(target);
        QVERIFY(widget);
        // A point of the frame that no child covers; the others click their middle, or the
        // window's top-left margin.
        QPoint at = widget->rect().center();
        // Three pixels in from the lower right corner: in a frame of 400 by 250 this is (397,
        // 247).
        if (target == "Frame1")
            at = QPoint(frame()->width() - 3, frame()->height() - 3);
        else if (target == "form1")
            at = QPoint(2, 2);
        // The click is sent straight to the frame, so it would arrive even where a child lies on
        // top. This makes sure that the point really is bare.
        QVERIFY(target != "Frame1" || !frame()->childAt(at));
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QCOMPARE(m_handOvers, handsOver ? 1 : 0);
    }

    void firstTimerTickHandsOverOnceAndTheSplashCloses()
    {
        // No input is sent here, so only the timer can raise the count, within four seconds.
        QTRY_COMPARE_WITH_TIMEOUT(m_handOvers, 1, 4000);
        // Gone with its timer: no later tick can hand over again.
        QTRY_VERIFY(m_splash.isNull());
        QCOMPARE(m_handOvers, 1);
    }

    void aSecondTriggerAfterTheHandOverDoesNothing()
    {
        QTest::keyClick(m_splash, Qt::Key_A);
        QCOMPARE(m_handOvers, 1);
        // Closed, the splash is deleted only when the event loop runs: until then its timer must
        // not tick again.
        QVERIFY(m_splash);
        QVERIFY(!m_splash->findChild<QTimer *>("Timer1")->isActive());
        // Sent while the closed window still exists, the second key has to leave the count at 1.
        QTest::keyClick(m_splash, Qt::Key_B);
        QTRY_VERIFY(m_splash.isNull());
        QCOMPARE(m_handOvers, 1);
    }
};

QTEST_MAIN(SplashWindowTest)
#include "splash_window_test.moc"
