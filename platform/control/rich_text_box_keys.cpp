// The keys whose edit turns a paragraph's direction.
#include "platform/control/rich_text_box.h"

#include "platform/control/paragraph_direction.h"

#include <QKeyEvent>
#include <QTextDocument>

namespace platform {

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    if (!keyTurnsDirection(*event)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // One edit block, which the direction then joins: the key's undo step undoes both. Begun at
    // the caret, so that undo leaves the caret where the edit was.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    QTextEdit::keyPressEvent(event);
    cursor.endEditBlock();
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
