#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"
#include "support/test_support.h"

#include <QApplication>
#include <QInputMethodQueryEvent>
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

// The control or a QTextEdit on Qt's own layout, alike but for the layout, with the caret in the
// middle of the paragraph and the anchor so far from it.
void showInTheMiddle(QTextEdit &edit, int anchor)
{
    edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit.setFont(QFont("DejaVu Sans", 11));
    edit.resize(500, 300);
    edit.setLineWrapMode(QTextEdit::FixedPixelWidth);
    edit.setLineWrapColumnOrWidth(400);
    edit.setPlainText(paragraph);
    edit.show();
    const int caret = int(paragraph.size() / 2) + 7;
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(caret + anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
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
        // Where the anchor stands from the caret before the first key: 0 for no selection.
        QTest::addColumn<int>("anchor");
        const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
        const auto control = Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("down") << Qt::Key_Down << Qt::KeyboardModifiers() << 0;
        QTest::newRow("up") << Qt::Key_Up << Qt::KeyboardModifiers() << 0;
        QTest::newRow("shift down, selecting") << Qt::Key_Down << shift << 0;
        QTest::newRow("end of line") << Qt::Key_End << Qt::KeyboardModifiers() << 0;
        QTest::newRow("shift home, selecting") << Qt::Key_Home << shift << 0;
        QTest::newRow("left") << Qt::Key_Left << Qt::KeyboardModifiers() << 0;
        QTest::newRow("shift right, selecting") << Qt::Key_Right << shift << 0;
        QTest::newRow("word left") << Qt::Key_Left << control << 0;
        QTest::newRow("ctrl shift right, selecting words")
            << Qt::Key_Right << (control | shift) << 0;
        QTest::newRow("left over a selection made forwards, collapsing it")
            << Qt::Key_Left << Qt::KeyboardModifiers() << -90;
        QTest::newRow("left over a selection made backwards, collapsing it")
            << Qt::Key_Left << Qt::KeyboardModifiers() << 90;
        QTest::newRow("right over a selection made backwards, collapsing it")
            << Qt::Key_Right << Qt::KeyboardModifiers() << 90;
        QTest::newRow("right over a selection across lines, collapsing it")
            << Qt::Key_Right << Qt::KeyboardModifiers() << -300;
        QTest::newRow("shift left over a selection, narrowing it") << Qt::Key_Left << shift << -5;
        QTest::newRow("shift right over a selection, widening it") << Qt::Key_Right << shift << -5;
        QTest::newRow("word right over a selection") << Qt::Key_Right << control << -40;
    }

    // In the middle of a long paragraph, a few presses of the key put the caret, and the
    // selection's anchor, where Qt's own layout puts them, at the same place in the view, where
    // the caret's rectangle and the input method's rectangles of the caret and the anchor are.
    void caretMovesAsWithQtsLayout()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, anchor);
        RichTextBox box;
        QTextEdit reference;
        for (QTextEdit *edit : {static_cast<QTextEdit *>(&box), &reference}) {
            showInTheMiddle(*edit, anchor);
            QVERIFY(QTest::qWaitForWindowExposed(edit));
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
            QCOMPARE(box.cursorRect(), reference.cursorRect());
            QCOMPARE(box.cursorRect(box.textCursor()),
                     reference.cursorRect(reference.textCursor()));
            for (const auto query : {Qt::ImCursorRectangle, Qt::ImAnchorRectangle}) {
                QCOMPARE(box.inputMethodQuery(query), reference.inputMethodQuery(query));
                QInputMethodQueryEvent asked(query);
                QApplication::sendEvent(&box, &asked);
                QCOMPARE(asked.value(query), reference.inputMethodQuery(query));
            }
        }
    }

    void editsAsWithQtsLayout_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("keys");
        // Keys as QTest::keyClicks types them; \b is Backspace, \x7f Delete.
        QTest::newRow("letters typed over a selection") << -30 << false << "xyz";
        QTest::newRow("letters typed over a selection made backwards") << 30 << false << "xyz";
        QTest::newRow("backspace over a selection, and after it") << -30 << false << "\b\b";
        QTest::newRow("delete over a selection, and after it") << 30 << false << "\x7f\x7f";
        QTest::newRow("letters typed over in overwrite mode") << 0 << true << "xyz";
        QTest::newRow("letters typed over a selection in overwrite mode") << -30 << true << "xyz";
        QTest::newRow("letter and backspace in overwrite mode") << 0 << true << "x\by";
    }

    // Typing over a selection and in overwrite mode in a long paragraph makes the text, the caret
    // and the undo steps of Qt's own typing: each step undone gives back the same text.
    void editsAsWithQtsLayout()
    {
        QFETCH(int, anchor);
        QFETCH(bool, overwrite);
        QFETCH(QString, keys);
        RichTextBox box;
        QTextEdit reference;
        for (QTextEdit *edit : {static_cast<QTextEdit *>(&box), &reference}) {
            showInTheMiddle(*edit, anchor);
            QVERIFY(QTest::qWaitForWindowExposed(edit));
            edit->setOverwriteMode(overwrite);
            for (const QChar key : keys) {
                if (key == u'\b')
                    QTest::keyClick(edit, Qt::Key_Backspace);
                else if (key == u'\x7f')
                    QTest::keyClick(edit, Qt::Key_Delete);
                else
                    QTest::keyClicks(edit, QString(key));
            }
        }
        auto *layout = qobject_cast<DocumentLayout *>(box.document()->documentLayout());
        QVERIFY(layout->laidOutInPieces(box.document()->firstBlock()));
        QCOMPARE(box.textCursor().position(), reference.textCursor().position());
        QCOMPARE(box.textCursor().anchor(), reference.textCursor().anchor());
        QCOMPARE(box.cursorRect(), reference.cursorRect());
        // Each undo takes back what Qt's takes back, until the text is as it was.
        while (reference.document()->toPlainText() != paragraph) {
            QCOMPARE(box.document()->toPlainText(), reference.document()->toPlainText());
            box.undo();
            reference.undo();
            QCOMPARE(box.textCursor().position(), reference.textCursor().position());
        }
        QCOMPARE(box.document()->toPlainText(), paragraph);
    }

    // Insert switches overwrite mode on and off.
    void insertSwitchesOverwriteMode()
    {
        RichTextBox box;
        showParagraph(box);
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(!box.overwriteMode());
        QTest::keyClick(&box, Qt::Key_Insert);
        QVERIFY(box.overwriteMode());
        QTest::keyClicks(&box, "Ab");
        QCOMPARE(box.textAt(0, 5), QString("Abe q"));
        QTest::keyClick(&box, Qt::Key_Insert);
        QVERIFY(!box.overwriteMode());
        QTest::keyClicks(&box, "c");
        QCOMPARE(box.textAt(0, 5), QString("Abce "));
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
