// The caret in a paragraph that the control's layout lays out in pieces. Qt's text control puts
// and moves the caret by the lines of the paragraph's own layout, which such a paragraph has none
// of: it would take the paragraph's top left for the caret, scroll there and repaint the caret
// there, and move it by lines to the paragraph's ends. Here the layout's pieces place and move it.
#include "platform/control/rich_text_box.h"

#include "platform/control/document_layout.h"
#include "platform/control/paragraph_direction.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QScrollBar>
#include <QTextBlock>

namespace platform {

namespace {

enum class LineMove { Up, Down, PageUp, PageDown, Start, End, Left, Right, WordLeft, WordRight };

struct LineMoveKeys
{
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    LineMove line;
};

constexpr LineMoveKeys lineMoveKeys[] = {
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, LineMove::Up},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, LineMove::Down},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, LineMove::PageUp},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, LineMove::PageDown},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, LineMove::Start},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, LineMove::End},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, LineMove::Left},
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, LineMove::Right},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, LineMove::WordLeft},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, LineMove::WordRight},
};

bool movesInLine(LineMove move)
{
    return move == LineMove::Left || move == LineMove::Right || move == LineMove::WordLeft
           || move == LineMove::WordRight;
}

} // namespace

// Qt's text control is a private class of Qt's, reachable through its meta-object only.
void RichTextBox::followCaretInPieces()
{
    const char *visibility = "visibilityRequest(QRectF)";
    QObject *control = nullptr;
    for (QObject *child : children()) {
        if (child->metaObject()->indexOfSignal(visibility) >= 0)
            control = child;
    }
    Q_ASSERT(control);
    if (!control)
        return;
    const QMetaObject &controls = *control->metaObject();
    const QMetaObject &own = *metaObject();
    const auto signal = [&](const char *name) {
        return controls.method(controls.indexOfSignal(name));
    };
    const auto slot = [&](const char *name) {
        return own.method(own.indexOfSlot(name));
    };
    m_textControl = control;
    control->installEventFilter(this);
    disconnect(control, signal(visibility), this, slot("_q_ensureVisible(QRectF)"));
    connect(control, signal(visibility), this, slot("showCaretInPieces(QRectF)"));
    connect(control, signal("updateRequest(QRectF)"), this, slot("repaintCaretInPieces()"));
}

DocumentLayout *RichTextBox::layoutInPieces() const
{
    auto *layout = qobject_cast<DocumentLayout *>(document()->documentLayout());
    return layout && layout->laidOutInPieces(textCursor().block()) ? layout : nullptr;
}

void RichTextBox::showCaretInPieces(const QRectF &rect)
{
    QRectF shown = rect;
    // Widened as QWidgetTextControl::ensureCursorVisible widens the caret's rectangle.
    if (const QRectF caret = caretRectInPieces(textCursor().position()); !caret.isNull())
        shown = caret.adjusted(-5, 0, 5, 0);
    QMetaObject::invokeMethod(this, "_q_ensureVisible", Qt::DirectConnection, Q_ARG(QRectF, shown));
}

void RichTextBox::ensureCursorVisible()
{
    if (!layoutInPieces()) {
        QTextEdit::ensureCursorVisible();
        return;
    }
    // As QWidgetTextControl::ensureCursorVisible, which tells the input method as well.
    showCaretInPieces({});
    updateMicroFocus();
}

QRectF RichTextBox::caretRectInPieces(int position) const
{
    const auto *layout = qobject_cast<DocumentLayout *>(document()->documentLayout());
    const QTextBlock block = document()->findBlock(position);
    if (!layout || !layout->laidOutInPieces(block))
        return {};
    QRectF caret = layout->caretRect(position);
    if (overwriteMode()) {
        // Widened as rectForPosition widens it: by the next character where the offset in the
        // paragraph is less than its line's length less its start (the paragraph's first line),
        // else by a space of the paragraph's own layout's font.
        const auto [start, length] = layout->lineAt(position);
        const int offset = position - block.position();
        caret.setWidth(caret.width()
                       + (offset < length - (start - block.position())
                              ? layout->caretRect(position + 1).left() - caret.left()
                              : QFontMetrics(block.layout()->font()).horizontalAdvance(u' ')));
    }
    return caret;
}

// As QTextEditPrivate::horizontalOffset and verticalOffset.
QPoint RichTextBox::viewOffset() const
{
    const QScrollBar *across = horizontalScrollBar();
    return {isRightToLeft() ? across->maximum() - across->value() : across->value(),
            verticalScrollBar()->value()};
}

QRect RichTextBox::cursorRect(const QTextCursor &cursor) const
{
    if (cursor.isNull())
        return {};
    const QRectF caret = caretRectInPieces(cursor.position());
    if (caret.isNull())
        return QTextEdit::cursorRect(cursor);
    return caret.toRect().translated(-viewOffset());
}

QRect RichTextBox::cursorRect() const
{
    return cursorRect(textCursor());
}

QVariant RichTextBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return inputMethodQuery(query, QVariant());
}

// The caret's rectangle as QWidgetTextControl::inputMethodQuery gives it, by its cursorRect, and
// the anchor's, by rectForPosition, moved by the view's scroll as QTextEdit moves them.
QVariant RichTextBox::inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const
{
    if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle) {
        const QTextCursor cursor = textCursor();
        const QRectF caret = caretRectInPieces(query == Qt::ImCursorRectangle ? cursor.position()
                                                                              : cursor.anchor());
        if (!caret.isNull())
            return caret.translated(-viewOffset());
    }
    return QTextEdit::inputMethodQuery(query, argument);
}

// The control repaints the caret and a selection's changes where it takes them to be: the view
// is repainted whole instead, a few pieces' worth of lines.
void RichTextBox::repaintCaretInPieces()
{
    if (layoutInPieces())
        viewport()->update();
}

// The keys that move the caret by lines, and to a line's start or end. A move up or down keeps
// the caret's distance from the left, as far as the lines allow, until the caret moves otherwise.
bool RichTextBox::moveCaretInPieces(const QKeyEvent &event)
{
    const auto keys = std::find_if(
        std::begin(lineMoveKeys), std::end(lineMoveKeys), [&](const LineMoveKeys &move) {
            return event.matches(move.move) || event.matches(move.select);
        });
    const DocumentLayout *layout = keys == std::end(lineMoveKeys) ? nullptr : layoutInPieces();
    if (!layout)
        return false;
    QTextCursor cursor = textCursor();
    const QTextBlock inBlock = cursor.block();
    // In right-to-left text Left and Right go on and back in the text, by a character or with
    // Ctrl a word, as QTextCursor moves in its logical mode.
    LineMove line = keys->line;
    if (inBlock.textDirection() == Qt::RightToLeft) {
        constexpr std::pair<LineMove, LineMove> mirrored[]
            = {{LineMove::Left, LineMove::Right}, {LineMove::WordLeft, LineMove::WordRight}};
        for (const auto &[one, other] : mirrored) {
            if (line == one || line == other)
                line = line == one ? other : one;
        }
    }
    // Left and Right collapse a selection to its start and its end (logically), as QTextCursor's
    // moves do.
    const bool collapses = cursor.hasSelection() && !event.matches(keys->select)
                           && (line == LineMove::Left || line == LineMove::Right);
    // Qt's control leaves the paragraph at its ends: it does so still.
    const int inBlockAt = cursor.position() - inBlock.position();
    if (movesInLine(line) && !collapses && (inBlockAt == 0 || inBlockAt >= inBlock.length() - 1))
        return false;
    const int position = cursor.position();
    const QRectF caret = layout->caretRect(position);
    if (position != m_lineMovePosition)
        m_lineMoveX = caret.left();
    const auto hit = [&](qreal y) {
        return document()->documentLayout()->hitTest(QPointF(m_lineMoveX, y), Qt::FuzzyHit);
    };
    const int page = viewport()->height();
    int target = position;
    switch (line) {
    case LineMove::Up:
        target = hit(caret.top() - 1);
        break;
    case LineMove::Down:
        target = hit(caret.bottom() + 1);
        break;
    case LineMove::PageUp:
    case LineMove::PageDown: {
        // The view moves a page as well, as QTextEdit's own page keys move it.
        const int step = line == LineMove::PageUp ? -page : page;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
        target = hit(caret.center().y() + step);
        break;
    }
    case LineMove::Start:
        target = layout->lineAt(position).first;
        break;
    case LineMove::Left:
        target = collapses ? cursor.selectionStart() : layout->previousCursorPosition(position);
        break;
    case LineMove::Right:
        target = collapses ? cursor.selectionEnd() : layout->nextCursorPosition(position);
        break;
    case LineMove::WordLeft:
        target = layout->previousCursorPosition(position, QTextLayout::SkipWords);
        break;
    case LineMove::WordRight:
        target = layout->nextCursorPosition(position, QTextLayout::SkipWords);
        break;
    case LineMove::End: {
        const auto [start, length] = layout->lineAt(position);
        target = start + length;
        // Before the space that ends a wrapped line, as QTextCursor::EndOfLine goes.
        const QTextBlock block = cursor.block();
        if (target < block.position() + block.length() - 1
            && document()->characterAt(target - 1).isSpace())
            --target;
        break;
    }
    }
    cursor.setPosition(
        target, event.matches(keys->select) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    const bool vertical = line != LineMove::Start && line != LineMove::End && !movesInLine(line);
    m_lineMovePosition = vertical ? target : -1;
    return true;
}

// Typing, Backspace and Delete. Qt's text control, and a cursor that moves on its own, work out
// the caret's place by its paragraph's own layout after each edit, and a cursor steps over a
// character by it, which itemizes the paragraph's whole text again (QTextCursorPrivate::setX,
// QWidgetTextControlPrivate::rectForPosition, QTextLayout::previousCursorPosition): tens of
// milliseconds in a paragraph of megabytes. Here the edit is made in an edit block, where a
// cursor does not do so, by a cursor beside the control's, which moves with the text, over the
// characters the pieces step over; the view then follows the caret by the pieces. Keys of one
// kind pressed one after another join one undo step, as Qt's typing does. A selection within the
// paragraph is replaced or removed in a step of its own, which letters typed next join; in
// overwrite mode a letter takes the place of the character after the caret in two steps, the
// removal and the letter, as QWidgetTextControl types over it.
bool RichTextBox::typeInPieces(const QKeyEvent &event)
{
    const QString typed = event.text();
    const bool plain = !(event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    Typing::Key key = Typing::Key::Text;
    if (event.key() == Qt::Key_Backspace && plain)
        key = Typing::Key::Backspace;
    else if (event.matches(QKeySequence::Delete))
        key = Typing::Key::Delete;
    else if (typed.isEmpty() || !typed.front().isPrint() || !plain)
        return false;
    const DocumentLayout *layout = layoutInPieces();
    if (isReadOnly() || !layout)
        return false;
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const int blockEnd = block.position() + block.length() - 1;
    const int position = cursor.position();
    if (cursor.hasSelection()) {
        if (cursor.selectionStart() < block.position() || cursor.selectionEnd() > blockEnd)
            return false;
        cursor.beginEditBlock();
        if (key == Typing::Key::Text)
            cursor.insertText(typed);
        else
            cursor.removeSelectedText();
        cursor.endEditBlock();
        // Letters typed next join the replacement, as Qt's typing joins them; a key that
        // removes more does not join the removal.
        m_typing = key == Typing::Key::Text
                       ? Typing{key, cursor.position(), document()->availableUndoSteps()}
                       : Typing();
        showCaretInPieces({});
        viewport()->update();
        Q_EMIT cursorPositionChanged();
        return true;
    }
    const bool overwrites = key == Typing::Key::Text && overwriteMode() && position < blockEnd;
    int removedTo = position;
    if (key == Typing::Key::Backspace)
        removedTo = layout->previousCursorPosition(position);
    else if (key == Typing::Key::Delete || overwrites)
        removedTo = layout->nextCursorPosition(position);
    if (key != Typing::Key::Text
        && (removedTo == position || removedTo < block.position() || removedTo > blockEnd))
        return false;
    // As keyTurnsDirection, with the character removed found by the pieces.
    const QTextDocument &text = *document();
    if ((key == Typing::Key::Text && insertionTurnsDirection(text, position, typed))
        || (removedTo != position
            && removalTurnsDirection(text, qMin(position, removedTo), qMax(position, removedTo))))
        return false;
    if (overwrites) {
        cursor.beginEditBlock();
        cursor.setPosition(removedTo, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.endEditBlock();
    }
    const bool joins = !overwrites && m_typing.key == key && m_typing.at == position
                       && m_typing.undoSteps == document()->availableUndoSteps()
                       && !document()->isRedoAvailable();
    if (joins)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    if (key == Typing::Key::Text) {
        cursor.insertText(typed);
    } else {
        cursor.setPosition(removedTo, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    m_typing
        = overwrites ? Typing() : Typing{key, cursor.position(), document()->availableUndoSteps()};
    showCaretInPieces({});
    viewport()->update();
    Q_EMIT cursorPositionChanged();
    return true;
}

} // namespace platform
