#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"
#include "support/test_support.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>

using platform::DocumentLayout;
using platform::RichTextBox;

namespace {

// Long enough to be laid out in pieces.
const QString paragraph = QString("The quick brown fox jumps over the lazy dog. ").repeated(2500);

// Whether the caret is drawn where the pieces put it: its column of the view, as painted, holds
// the text's colour.
bool caretDrawn(RichTextBox &box)
{
    auto *layout = qobject_cast<DocumentLayout *>(box.document()->documentLayout());
    const QRect caret
        = layout->caretRect(box.textCursor().position())
              .translated(-box.horizontalScrollBar()->value(), -box.verticalScrollBar()->value())
              .toRect();
    const QImage view = box.viewport()->grab().toImage();
    const QColor text = box.palette().color(QPalette::Text);
    int drawn = 0;
    for (int y = caret.top() + 1; y < caret.bottom(); ++y)
        drawn += view.pixelColor(caret.left(), y) == text ? 1 : 0;
    return drawn >= caret.height() / 2;
}

} // namespace

class LongParagraphBlinkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    // The caret is drawn where the pieces put it after an edit and after a move, and goes off
    // and on again while the control has the focus.
    void caretBlinksInPieces_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::newRow("after a letter") << Qt::Key_X << Qt::KeyboardModifiers() << "x";
        QTest::newRow("after Backspace")
            << Qt::Key_Backspace << Qt::KeyboardModifiers() << QString();
        QTest::newRow("after Right") << Qt::Key_Right << Qt::KeyboardModifiers() << QString();
        QTest::newRow("after Ctrl+Left")
            << Qt::Key_Left << Qt::KeyboardModifiers(Qt::ControlModifier) << QString();
    }
    void caretBlinksInPieces()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        RichTextBox box;
        box.resize(500, 300);
        box.setPlainText(paragraph);
        box.show();
        QApplication::setActiveWindow(&box);
        box.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QTRY_VERIFY(box.hasFocus());
        box.setSelStart(int(paragraph.size() / 2) + 7);
        box.ensureCursorVisible();
        auto *layout = qobject_cast<DocumentLayout *>(box.document()->documentLayout());
        QVERIFY(layout && layout->laidOutInPieces(box.textCursor().block()));
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&box, &press);
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        QVERIFY(flash >= 2);
        QVERIFY(caretDrawn(box));
        QTRY_VERIFY_WITH_TIMEOUT(!caretDrawn(box), flash * 2);
        QTRY_VERIFY_WITH_TIMEOUT(caretDrawn(box), flash * 2);
    }
};

QTEST_MAIN(LongParagraphBlinkTest)
#include "long_paragraph_blink_test.moc"
