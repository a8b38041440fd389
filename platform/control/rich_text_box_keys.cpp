// The keys whose edit turns a paragraph's direction, Enter in an empty paragraph, Insert, and the
// caret's moves over hidden text.
#include "platform/control/rich_text_box.h"

#include "rtf/character_properties.h"
#include "platform/control/paragraph_direction.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

namespace platform {

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    if (m_load && m_load->keptForTheEnd(*event)) {
        event->accept();
        return;
    }
    // Insert switches between inserting and typing over, as in word processors; Qt's text edit
    // has no key for it.
    if (event->key() == Qt::Key_Insert && !(event->modifiers() & ~Qt::KeypadModifier)) {
        setOverwriteMode(!overwriteMode());
        return;
    }
    if (moveCaretInPieces(*event) || typeInPieces(*event))
        return;
    if (startsParagraphAfterEmptyOne(*event)) {
        QTextCursor cursor = textCursor();
        cursor.insertBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    if (!keyTurnsDirection(*event)) {
        const int from = textCursor().position();
        QTextEdit::keyPressEvent(event);
        if (movesByCharacter(*event))
            passHiddenText(from);
        return;
    }
    // One edit block, which the direction then joins: the key's undo step undoes both. Begun at
    // the caret, so that undo leaves the caret where the edit was.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    QTextEdit::keyPressEvent(event);
    cursor.endEditBlock();
}

// Qt's text edit gives Enter in an empty paragraph with a format of its own (as every paragraph
// read from RTF has) to clearing that format, so that Enter twice made one empty line and took the
// alignment away. Here it starts a paragraph, as in any word processor; in an empty list item it
// still ends the list.
bool RichTextBox::startsParagraphAfterEmptyOne(const QKeyEvent &event) const
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const QTextCursor cursor = textCursor();
    return enter && !(event.modifiers() & ~Qt::KeypadModifier) && !isReadOnly()
           && !cursor.hasSelection() && cursor.block().length() == 1 && !cursor.currentList();
}

bool RichTextBox::movesByCharacter(const QKeyEvent &event)
{
    return event.matches(QKeySequence::MoveToNextChar)
           || event.matches(QKeySequence::MoveToPreviousChar)
           || event.matches(QKeySequence::SelectNextChar)
           || event.matches(QKeySequence::SelectPreviousChar);
}

// Hidden text takes no room, so the caret would cross it unseen, a key for each of its
// characters: a move onto it goes on over it, and over the next character shown.
void RichTextBox::passHiddenText(int from)
{
    QTextCursor cursor = textCursor();
    if (cursor.position() == from)
        return;
    const bool forward = cursor.position() > from;
    const QTextCursor::MoveMode mode
        = cursor.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    const QTextCursor::MoveOperation step
        = forward ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter;
    // Whether the character the last step crossed is hidden: the format of the one before a
    // position is the position's.
    const auto crossedHidden = [&] {
        QTextCursor probe(document());
        probe.setPosition(cursor.position() + (forward ? 0 : 1));
        return rtf::isHidden(probe.charFormat());
    };
    if (!crossedHidden())
        return;
    while (cursor.movePosition(step, mode) && crossedHidden()) {
    }
    setTextCursor(cursor);
}

// Only typing and deleting one character without a selection make an undo step that is no edit
// block; the others are edit blocks already. The keys are those QTextEdit edits with.
bool RichTextBox::keyTurnsDirection(const QKeyEvent &event) const
{
    const QTextCursor cursor = textCursor();
    if (isReadOnly() || cursor.hasSelection())
        return false;
    const QTextDocument &text = *document();
    const int position = cursor.position();
    if (event.key() == Qt::Key_Backspace && !(event.modifiers() & ~Qt::ShiftModifier)) {
        // A surrogate pair goes at once.
        int from = position - 1;
        if (from > 0 && text.characterAt(from).isLowSurrogate()
            && text.characterAt(from - 1).isHighSurrogate())
            --from;
        return from >= 0 && removalTurnsDirection(text, from, position);
    }
    const auto nextRemovalTurns = [&] {
        QTextCursor next = cursor;
        next.movePosition(QTextCursor::NextCharacter);
        return next.position() > position && removalTurnsDirection(text, position, next.position());
    };
    if (event.matches(QKeySequence::Delete))
        return nextRemovalTurns();
    const QString typed = event.text();
    if (typed.isEmpty() || !(typed.front().isPrint() || typed.front() == u'\t'))
        return false;
    // Typing over a character removes it first.
    return insertionTurnsDirection(text, position, typed)
           || (overwriteMode() && !cursor.atBlockEnd() && nextRemovalTurns());
}

} // namespace platform
