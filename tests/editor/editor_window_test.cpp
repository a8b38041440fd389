/*
 * Drives a real editor window through Qt Test to pin its menu tree, the keys that go to the menu
 * instead of the text control, its closing, and the layout of the text area below the toolbar.
 * Tests that need a window build their own, so no document or geometry passes from one to the
 * next; the clipboard is shared, and the shortcut test sets it first. Layout is reckoned in twips
 * and checked in pixels, so expected sizes are converted at the control's own DPI. Tests that send
 * keys first wait for the window to become active.
 */
#include "editor/editor_window.h"
#include "editor/menu_table.h"
#include "editor/window_layout.h"
#include "platform/control/rich_text_box.h"
#include "platform/toolbar/toolbar.h"
#include "platform/control/twips.h"
#include "support/test_support.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using editor::EditorWindow;

namespace {

// One line per menu entry in display order: "parent/name|caption|shortcut".
QStringList menuTreeOf(const QMenuBar *menuBar)
{
    // Walks the menu bar one level deep: an action that owns a menu is written with the menu's
    // name and title, followed by its items. A menu nested inside a menu would come out as a plain
    // item, without its children.
    QStringList tree;
    for (QAction *action : menuBar->actions()) {
        if (QMenu *menu = action->menu()) {
            tree << QString("/%1|%2|").arg(menu->objectName(), menu->title());
            for (QAction *item : menu->actions()) {
                tree << QString("%1/%2|%3|%4")
                            .arg(menu->objectName(),
                                 item->objectName(),
                                 item->text(),
                                 item->shortcut().toString());
            }
        } else {
            // A top-level entry with no menu, such as mnuspell, is written from the action itself.
            // With no shortcut the last field is empty, hence the trailing bar in
            // "/mnuspell|&Spell Check|".
            tree << QString("/%1|%2|%3")
                        .arg(action->objectName(), action->text(), action->shortcut().toString());
        }
    }
    return tree;
}

} // namespace

class EditorWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once before the others, so the isolation is in place before the first
    // window is built.
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void menuTreeIsExactlyTheMenusOfTheEditor()
    {
        QStringList expected = {
            "/mnufile|&File|",
            "mnufile/mnuNew|New Document|",
            "mnufile/mnusave|&Save As...|Ctrl+S",
            "mnufile/mnuopen|&Open|Ctrl+O",
            "mnufile/mnuprint|&Print|Ctrl+P",
            "mnufile/mnublank1||",
        };
        // One arg() call fills every %1, so n = 3 gives "mnufile/mnucopy3|Copy3|Ctrl+F3".
        for (int n = 1; n <= 9; ++n)
            expected << QString("mnufile/mnucopy%1|Copy%1|Ctrl+F%1").arg(n);
        expected << "mnufile/mnublank2||";
        for (int n = 1; n <= 9; ++n)
            expected << QString("mnufile/mnupaste%1|Paste%1|Shift+F%1").arg(n);
        expected << "/mnufind|F&ind/Replace|"
                 << "mnufind/mnufindit|Find|"
                 << "mnufind/mnureplace|Replace|"
                 << "/mnuFormat|Fo&rmat|"
                 << "mnuFormat/mnutc|Text Color|"
                 << "mnuFormat/mnustyle|Font|"
                 << "mnuFormat/mnubold|Bold|Ctrl+B"
                 << "mnuFormat/mnuItalic|Italic|Ctrl+I"
                 << "mnuFormat/mnuUnderline|Underline|Ctrl+U"
                 << "mnuFormat/mnuLeft|Left|Ctrl+L"
                 << "mnuFormat/mnuCenter|Center|Ctrl+C"
                 << "mnuFormat/mnuRight|Right|Ctrl+R"
                 << "/mnuspell|&Spell Check|";

        EditorWindow window;
        // Comparing the whole lists also catches an extra, missing or reordered entry, so a change
        // to the menus has to be made in the expected list too.
        QCOMPARE(menuTreeOf(window.menuBar()), expected);
    }

    // Qt Test pairs this with the slot of the same name without _data and runs that slot once per
    // row. The second column is the object name by which the action is looked up.
    void menuShortcutsWinOverTheControlsKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("action");

        QTest::newRow("Ctrl+C centres, copies nothing") << int(Qt::Key_C) << "mnuCenter";
        QTest::newRow("Ctrl+L") << int(Qt::Key_L) << "mnuLeft";
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << "mnuRight";
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << "mnubold";
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << "mnuItalic";
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << "mnuUnderline";
    }

    void menuShortcutsWinOverTheControlsKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, action);

        EditorWindow window;
        window.makeVisible();
        // Menu shortcuts fire only in an active window, and the focus check below depends on it as
        // well.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        platform::RichTextBox *text1 = window.text1();
        QCOMPARE(QApplication::focusWidget(), text1);
        text1->setText("select me");
        // Selects "select", the first six characters, so a control that handled Ctrl+C itself
        // would overwrite "untouched" on the clipboard.
        text1->setSelStart(0);
        text1->setSelLength(6);
        QGuiApplication::clipboard()->setText("untouched");

        auto *menuAction = window.findChild<QAction *>(action);
        QVERIFY(menuAction);
        QSignalSpy triggered(menuAction, &QAction::triggered);
        QTest::keyClick(text1, Qt::Key(key), Qt::ControlModifier);

        // One trigger shows that the menu took the key; the clipboard and the selection show that
        // the control did not act on it as well.
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("untouched"));
        QCOMPARE(text1->SelText(), QString("select"));
    }

    void controlKeepsItsOwnEditingKeys()
    {
        EditorWindow window;
        window.makeVisible();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        platform::RichTextBox *text1 = window.text1();
        QTest::keyClicks(text1, "abc");
        // The caret moves from after "c" to between "b" and "c", so Backspace removes "b" and
        // leaves "ac". One undo then has to bring back just that letter, not take away the typing
        // before it.
        QTest::keyClick(text1, Qt::Key_Left);
        QTest::keyClick(text1, Qt::Key_Backspace);
        QCOMPARE(text1->Text(), QString("ac"));
        QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text1->Text(), QString("abc"));
    }

    void blankItemsDoNothing()
    {
        EditorWindow window;
        window.text1()->setText("text");
        for (const char *name : {"mnublank1", "mnublank2"})
            window.findChild<QAction *>(name)->trigger();
        QCOMPARE(window.text1()->Text(), QString("text"));
    }

    void closingTheWindowEndsTheProgram()
    {
        EditorWindow window;
        window.makeVisible();
        // The document holds unsaved text, yet close() has to succeed at once, without a question,
        // and emit closed exactly once.
        window.text1()->setText("unsaved");
        QSignalSpy closed(&window, &EditorWindow::closed);
        QVERIFY(window.close());
        QCOMPARE(closed.count(), 1);
    }

    void textAreaSizeArithmetic_data()
    {
        QTest::addColumn<int>("outerWidth");
        QTest::addColumn<int>("outerHeight");
        QTest::addColumn<int>("toolbar");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");

        // Width is the outer width less 150 twips, height the outer height less 750 and the
        // toolbar: 9990 - 150 = 9840 and 10155 - 750 - 630 = 8775. The function does not clamp:
        // 100 - 150 = -50 and 700 - 750 - 630 = -680, and the caller has to deal with negative
        // results.
        QTest::newRow("no toolbar") << 9990 << 10155 << 0 << 9840 << 9405;
        QTest::newRow("toolbar of one row") << 9990 << 10155 << 630 << 9840 << 8775;
        QTest::newRow("too small: negative") << 100 << 700 << 630 << -50 << -680;
    }

    void textAreaSizeArithmetic()
    {
        QFETCH(int, outerWidth);
        QFETCH(int, outerHeight);
        QFETCH(int, toolbar);
        QFETCH(int, width);
        QFETCH(int, height);

        const editor::TextAreaSize size = editor::textAreaSize(outerWidth, outerHeight, toolbar);
        QCOMPARE(size.widthTwips, width);
        QCOMPARE(size.heightTwips, height);
    }

    // While the splash shows, the hidden window takes the size it is shown at, so that the
    // document built meanwhile wraps at the width it is shown in.
    void preparedWindowIsLaidOutHiddenAtItsRestoredSize()
    {
        EditorWindow window;
        // This has to create the native window, seen through windowHandle(), yet leave it hidden.
        window.prepareToShow();
        QVERIFY(!window.isVisible());
        QVERIFY(window.windowHandle());
        platform::RichTextBox *text1 = window.text1();
        const double dpiX = text1->logicalDpiX();
        const double dpiY = text1->logicalDpiY();
        QCOMPARE(window.size(),
                 QSize(platform::twipsToPixels(9870, dpiX), platform::twipsToPixels(9405, dpiY)));
        // Takes the frame and the toolbar height as they are, so the expectation holds whatever
        // frame the window system draws and however many rows the toolbar needs.
        const editor::TextAreaSize expected
            = editor::textAreaSize(platform::pixelsToTwips(window.frameGeometry().width(), dpiX),
                                   platform::pixelsToTwips(window.frameGeometry().height(), dpiY),
                                   platform::pixelsToTwips(window.toolbar1()->height(), dpiY));
        QCOMPARE(text1->size(),
                 QSize(platform::twipsToPixels(expected.widthTwips, dpiX),
                       platform::twipsToPixels(expected.heightTwips, dpiY)));
        const int wrapWidth = text1->rightMarginPixels();

        // Shown, it is at that size before its maximisation: the width it wraps at is kept.
        window.showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(text1->rightMarginPixels(), wrapWidth);
        window.makeVisible();
        QVERIFY(window.isMaximized());
    }

    void textAreaFollowsTheWindowAndStopsAtARefusedSize()
    {
        EditorWindow window;
        window.makeVisible();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.isMaximized());
        QCOMPARE(window.windowTitle(), QString("Ostrel Edit"));

        // makeVisible() leaves the window maximised, so it is restored before it gets a fixed
        // size. QTRY_COMPARE polls because the window system may apply the resize later.
        window.showNormal();
        window.resize(640, 480);
        QTRY_COMPARE(window.size(), QSize(640, 480));
        platform::RichTextBox *text1 = window.text1();
        const double dpiX = text1->logicalDpiX();
        const double dpiY = text1->logicalDpiY();
        // The outer size takes in the frame the window system draws around the client area.
        const int outerW = platform::pixelsToTwips(window.frameGeometry().width(), dpiX);
        const int outerH = platform::pixelsToTwips(window.frameGeometry().height(), dpiY);
        // The text area starts below the toolbar, which is one row of 630 twips at this width.
        const platform::Toolbar *toolbar1 = window.toolbar1();
        QCOMPARE(toolbar1->geometry(),
                 QRect(0, 0, window.width(), platform::twipsToPixels(630, dpiY)));
        QCOMPARE(text1->width(), platform::twipsToPixels(outerW - 150, dpiX));
        QCOMPARE(text1->height(), platform::twipsToPixels(outerH - 750 - 630, dpiY));
        QCOMPARE(text1->pos(), QPoint(0, toolbar1->height()));
        // Lines wrap inside the visible text area, short of the vertical scroll bar.
        QVERIFY(text1->rightMarginPixels() <= text1->viewport()->width());
        // The lower bound allows two pixels of slack, so the margin must follow the viewport
        // closely and not merely stay inside it.
        QVERIFY(text1->rightMarginPixels() >= text1->viewport()->width() - 2);

        // So small that the height goes negative: the pass stops before the width.
        const QSize before = text1->size();
        // At 96 DPI, 20 pixels are 300 twips, and 300 - 750 - 630 is far below zero even with a
        // usual frame added. The text area then keeps both its old width and its old height.
        window.resize(20, 20);
        QTRY_COMPARE(window.size(), QSize(20, 20));
        QCOMPARE(text1->size(), before);
    }
};

QTEST_MAIN(EditorWindowTest)
#include "editor_window_test.moc"
