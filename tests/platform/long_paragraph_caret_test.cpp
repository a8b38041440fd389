#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"
#include "support/test_support.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using platform::DocumentLayout;
using platform::RichTextBox;

namespace {

// Long enough to be laid out in pieces, more of them than keep their layouts.
const QString paragraph = QString("The quick brown fox jumps over the lazy dog. ").repeated(2500);

// The caret in the view, by the control's layout for a paragraph laid out in pieces.
QRect caretInView(RichTextBox &box)
{
    auto *layout = qobject_cast<DocumentLayout *>(box.document()->documentLayout());
    return layout->caretRect(box.textCursor().position())
        .translated(-box.horizontalScrollBar()->value(), -box.verticalScrollBar()->value())
        .toRect();
}

void showParagraph(RichTextBox &box)
{
    box.resize(500, 300);
    box.setPlainText(paragraph);
    box.show();
}

} // namespace

class LongParagraphCaretTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void caretMovesAsWithQtsLayout_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("down") << Qt::Key_Down << Qt::KeyboardModifiers();
        QTest::newRow("up") << Qt::Key_Up << Qt::KeyboardModifiers();
        QTest::newRow("shift down, selecting")
            << Qt::Key_Down << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("end of line") << Qt::Key_End << Qt::KeyboardModifiers();
        QTest::newRow("shift home, selecting")
            << Qt::Key_Home << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("left") << Qt::Key_Left << Qt::KeyboardModifiers();
        QTest::newRow("shift right, selecting")
            << Qt::Key_Right << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("word left") << Qt::Key_Left << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("ctrl shift right, selecting words")
            << Qt::Key_Right << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
    }

    // In the middle of a long paragraph, a few presses of the key put the caret, and the
    // selection's anchor, where Qt's own layout puts them, at the same place in the view.
    void caretMovesAsWithQtsLayout()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        RichTextBox box;
        QTextEdit reference;
        for (QTextEdit *edit : {static_cast<QTextEdit *>(&box), &reference}) {
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setFont(QFont("DejaVu Sans", 11));
            edit->resize(500, 300);
            edit->setLineWrapMode(QTextEdit::FixedPixelWidth);
            edit->setLineWrapColumnOrWidth(400);
            edit->setPlainText(paragraph);
            edit->show();
            QVERIFY(QTest::qWaitForWindowExposed(edit));
            QTextCursor cursor = edit->textCursor();
            cursor.setPosition(int(paragraph.size() / 2) + 7);
            edit->setTextCursor(cursor);
        }
        auto *layout = qobject_cast<DocumentLayout *>(box.document()->documentLayout());
        QVERIFY(layout->laidOutInPieces(box.document()->firstBlock()));
        QCOMPARE(box.verticalScrollBar()->value(), reference.verticalScrollBar()->value());
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(&box, key, modifiers);
            QTest::keyClick(&reference, key, modifiers);
            QCOMPARE(box.textCursor().position(), reference.textCursor().position());
            QCOMPARE(box.textCursor().anchor(), reference.textCursor().anchor());
            QCOMPARE(box.verticalScrollBar()->value(), reference.verticalScrollBar()->value());
            QCOMPARE(caretInView(box), reference.cursorRect());
        }
    }

    // Typing in the middle of a long paragraph, after a click there, leaves the view where it
    // was, with the caret after what was typed; a page down moves the view and the caret a page.
    void viewStaysWhereTheCaretIs()
    {
        RichTextBox box;
        showParagraph(box);
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum() / 2);
        const int top = box.verticalScrollBar()->value();
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(150, 120));
        const int clicked = box.textCursor().position();
        QVERIFY(clicked > 1000);
        QTest::keyClicks(&box, "typed");
        QCOMPARE(box.textCursor().position(), clicked + 5);
        QCOMPARE(box.verticalScrollBar()->value(), top);
        const QRect caret = caretInView(box);
        QVERIFY(box.viewport()->rect().contains(caret));
        QTest::keyClick(&box, Qt::Key_PageDown);
        QVERIFY(box.verticalScrollBar()->value() > top);
        QVERIFY(box.viewport()->rect().contains(caretInView(box)));
        QVERIFY(qAbs(caretInView(box).top() - caret.top()) < caret.height() * 2);
    }

    // Keys typed one after another, Backspaces and Deletes are one undo step each run, as in a
    // short paragraph; an undo puts the caret back.
    void typingRunsAreOneUndoStep()
    {
        RichTextBox box;
        showParagraph(box);
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const int middle = int(paragraph.size() / 2);
        box.setSelStart(middle);
        QTest::keyClicks(&box, "typed");
        QCOMPARE(box.textAt(middle, 5), QString("typed"));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.textAt(middle, 3), QString("tyT"));
        QCOMPARE(box.SelStart(), middle + 2);
        QTest::keyClick(&box, Qt::Key_Delete);
        QTest::keyClick(&box, Qt::Key_Delete);
        QCOMPARE(box.textAt(middle, 3), QString("tye"));
        box.undo();
        QCOMPARE(box.textAt(middle, 3), QString("tyT"));
        box.undo();
        QCOMPARE(box.textAt(middle, 5), QString("typed"));
        box.undo();
        QCOMPARE(box.Text(), paragraph);
        QCOMPARE(box.SelStart(), middle);
    }
};

QTEST_MAIN(LongParagraphCaretTest)
#include "long_paragraph_caret_test.moc"
