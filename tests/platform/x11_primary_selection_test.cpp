// The X selection that a selection in the text area offers other programs, read as they read it
// (`xclip -o`), and a drag of it. Offscreen there is no X selection: runs when OSTREL_REAL_X names
// an X display (scripts/run-window-manager-tests starts one), and skips otherwise.
#include "platform/control/rich_text_box.h"
#include "support/test_support.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTextCursor>

using platform::RichTextBox;

namespace {

QByteArray realDisplay()
{
    return qgetenv("OSTREL_REAL_X");
}

enum class Before { Nothing, MadeBold, Deleted, CaretMoved };

// "two" of "one two three" selected by keys, as a user selects it.
void selectTwo(RichTextBox &box)
{
    box.setText("one two three");
    box.setSelStart(4);
    for (int key = 0; key < 3; ++key)
        QTest::keyClick(&box, Qt::Key_Right, Qt::ShiftModifier);
}

} // namespace

class X11PrimarySelectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (realDisplay().isEmpty())
            QSKIP("OSTREL_REAL_X names no X display.");
        testsupport::isolateTestEnvironment();
    }

    void readAsTheTextIsWhenRead_data()
    {
        QTest::addColumn<Before>("before");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("bold");
        QTest::newRow("one [two] three") << Before::Nothing << QByteArray("two") << false;
        QTest::newRow("one [two] three, made bold")
            << Before::MadeBold << QByteArray("two") << true;
        QTest::newRow("one [two] three, deleted") << Before::Deleted << QByteArray() << false;
        // A middle click in the same text moves the caret first, and then reads the selection.
        QTest::newRow("one [two] three, caret moved away")
            << Before::CaretMoved << QByteArray("two") << false;
    }

    void readAsTheTextIsWhenRead()
    {
        QFETCH(Before, before);
        QFETCH(QByteArray, text);
        QFETCH(bool, bold);
        RichTextBox box;
        selectTwo(box);
        QTextCursor change = box.textCursor();
        if (before == Before::MadeBold) {
            QTextCharFormat format;
            format.setFontWeight(QFont::Bold);
            change.mergeCharFormat(format);
        } else if (before == Before::Deleted) {
            change.removeSelectedText();
        } else if (before == Before::CaretMoved) {
            box.setSelStart(0);
        }

        QCOMPARE(readPrimary("UTF8_STRING"), text);
        const QByteArray html = readPrimary("text/html");
        QCOMPARE(html.contains("two"), !text.isEmpty());
        QCOMPARE(html.contains("font-weight:700"), bold);
    }

    void middleClickPastesTheSelection()
    {
        RichTextBox box;
        box.resize(400, 200);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        selectTwo(box);
        QTextCursor end(box.document());
        end.movePosition(QTextCursor::End);
        QTest::mouseClick(
            box.viewport(), Qt::MiddleButton, {}, box.cursorRect(end).center() + QPoint(20, 0));
        QCOMPARE(box.Text(), QString("one two threetwo"));
    }

    // Qt deletes a selection dragged within the text before it inserts what was dragged.
    void selectionDraggedWithinTheTextMoves()
    {
        RichTextBox box;
        box.resize(400, 200);
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        selectTwo(box);
        const auto onScreen = [&](int position, int right) {
            QTextCursor cursor(box.document());
            cursor.setPosition(position);
            const QPoint at
                = box.viewport()->mapToGlobal(box.cursorRect(cursor).center() + QPoint(right, 0));
            return QStringList{"mousemove", QString::number(at.x()), QString::number(at.y())};
        };
        QProcess xdotool;
        xdotool.start("xdotool",
                      onScreen(5, 0) + QStringList{"mousedown", "1"} + onScreen(9, 0)
                          + onScreen(13, 0) + onScreen(13, 20) + QStringList{"mouseup", "1"});
        QVERIFY2(xdotool.waitForStarted(), "xdotool does not run");
        QTRY_COMPARE(box.Text(), QString("one  threetwo"));
    }

private:
    // What xclip reads of the X selection in the target asked for; the wait keeps the event loop
    // running, which answers it.
    QByteArray readPrimary(const char *target)
    {
        QProcess xclip;
        xclip.start("xclip", {"-o", "-selection", "primary", "-t", target});
        if (!xclip.waitForStarted()) {
            QTest::qFail("xclip does not run", __FILE__, __LINE__);
            return {};
        }
        if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000))
            QTest::qFail("xclip did not end", __FILE__, __LINE__);
        return xclip.readAllStandardOutput();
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
    X11PrimarySelectionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "x11_primary_selection_test.moc"
