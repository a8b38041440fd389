#include "platform/control/note_marks.h"

#include "platform/control/rich_text_box.h"

#include "rtf/document_parts_properties.h"
#include "rtf/rich_text.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>

namespace platform {

NoteMarks::NoteMarks(RichTextBox &edit)
    : QObject(&edit)
    , m_edit(edit)
    , m_viewport(edit.viewport())
{
    edit.viewport()->installEventFilter(this);
    connect(&edit, &QTextEdit::cursorPositionChanged, this, &NoteMarks::keepTypingOutOfMark);
}

std::optional<QString> NoteMarks::noteAt(const QPoint &point) const
{
    const QTextCursor nearest = m_edit.cursorForPosition(point);
    // The nearest caret position has a character on either side; the one under the point is the
    // one whose edges the point lies between, on the caret's line.
    for (const int character : {nearest.position() - 1, nearest.position()}) {
        if (character < 0)
            continue;
        QTextCursor before(m_edit.document());
        before.setPosition(character);
        QTextCursor after(m_edit.document());
        after.setPosition(character + 1);
        if (after.block() != before.block())
            continue;
        const QRect left = m_edit.cursorRect(before);
        const QRect right = m_edit.cursorRect(after);
        if (point.x() < std::min(left.left(), right.left())
            || point.x() > std::max(left.left(), right.left()) || point.y() < left.top()
            || point.y() > left.bottom())
            continue;
        if (const auto note = rtf::noteOf(after.charFormat()))
            return rtf::plainText(note->text.text());
    }
    return std::nullopt;
}

// Qt takes a tool tip that looks like markup for markup: the note's text goes in escaped.
bool NoteMarks::showNote(const QPoint &point, const QPoint &globalPoint)
{
    const std::optional<QString> note = noteAt(point);
    if (!note)
        return false;
    QToolTip::showText(globalPoint,
                       "<p style='white-space:pre-wrap'>" + note->toHtmlEscaped() + "</p>",
                       m_edit.viewport());
    return true;
}

bool NoteMarks::eventFilter(QObject *watched, QEvent *event)
{
    // Compared with the viewport as it was: while the text area is destroyed, its viewport still
    // has events to give, and the text area no viewport to ask for.
    if (watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (!showNote(help->pos(), help->globalPos()))
            QToolTip::hideText();
        return true;
    }
    case QEvent::MouseButtonPress:
        m_pressedAt = static_cast<QMouseEvent *>(event)->position().toPoint();
        break;
    case QEvent::MouseButtonRelease: {
        // A click, not the end of a drag that selects.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && mouse->position().toPoint() == m_pressedAt)
            showNote(m_pressedAt, mouse->globalPosition().toPoint());
        break;
    }
    default:
        break;
    }
    return false;
}

// The caret after a mark would type into it, with its note and its raised number.
void NoteMarks::keepTypingOutOfMark()
{
    const QTextCursor cursor = m_edit.textCursor();
    if (cursor.hasSelection() || !cursor.charFormat().hasProperty(rtf::noteProperty))
        return;
    QTextCharFormat typed = cursor.charFormat();
    typed.clearProperty(rtf::noteProperty);
    typed.setVerticalAlignment(QTextCharFormat::AlignNormal);
    m_edit.setCurrentCharFormat(typed);
}

} // namespace platform
