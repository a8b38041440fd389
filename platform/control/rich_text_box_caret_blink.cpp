// The caret's blink in a paragraph laid out in pieces. Qt's text control blinks the caret by
// repainting its rectangle, which it finds by the paragraph's own layout (QWidgetTextControl::
// timerEvent, by QTextLayout::lineForTextPosition): that layout, which has no lines, analyses the
// paragraph's whole text again at the first blink after each edit, 40 ms at 5 MB every half
// second while typing. There the control's blink is held and the caret blinks here, drawn where
// the pieces put it, as the control blinks it: on after each move, hidden over a selection
// unless the style blinks it there.
#include "platform/control/rich_text_box.h"

#include "platform/control/document_layout.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleHints>
#include <QTimerEvent>

#include <algorithm>

namespace platform {

namespace {

int blinkInterval()
{
    return QGuiApplication::styleHints()->cursorFlashTime() / 2;
}

} // namespace

bool RichTextBox::blinksInPieces() const
{
    return blinkInterval() > 0 && layoutInPieces() && hasFocus() && isEnabled()
           && (textInteractionFlags() & (Qt::TextSelectableByKeyboard | Qt::TextEditable));
}

// The control's timers are its blink's and the one that tells a triple click: the blink's is the
// one that runs at the blink's interval, when only one does.
bool RichTextBox::isTextControlBlink(int timerId) const
{
    const auto *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return false;
    const QList<QAbstractEventDispatcher::TimerInfo> timers
        = dispatcher->registeredTimers(m_textControl);
    const auto blinking = [](const QAbstractEventDispatcher::TimerInfo &timer) {
        return timer.interval == blinkInterval();
    };
    return std::count_if(timers.begin(), timers.end(), blinking) == 1
           && std::any_of(timers.begin(), timers.end(), [&](const auto &timer) {
                  return timer.timerId == timerId && blinking(timer);
              });
}

bool RichTextBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textControl && event->type() == QEvent::Timer && m_caretBlink.isActive()
        && isTextControlBlink(static_cast<QTimerEvent *>(event)->timerId()))
        return true;
    return QTextEdit::eventFilter(watched, event);
}

void RichTextBox::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    restartCaretBlink();
}

void RichTextBox::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    restartCaretBlink();
}

void RichTextBox::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_caretBlink.timerId()) {
        QTextEdit::timerEvent(event);
        return;
    }
    if (!blinksInPieces()) {
        restartCaretBlink();
        return;
    }
    m_caretShown = !m_caretShown;
    showBlinkedCaret();
}

// Out of such a paragraph, or without the focus, the control draws and blinks the caret again.
void RichTextBox::restartCaretBlink()
{
    auto *layout = qobject_cast<DocumentLayout *>(document()->documentLayout());
    if (!blinksInPieces()) {
        if (m_caretBlink.isActive()) {
            m_caretBlink.stop();
            if (layout)
                layout->setCaretInPieces(std::nullopt);
            viewport()->update();
        }
        return;
    }
    // The caret drawn before the move is drawn no more: the view is repainted whole.
    if (m_caretBlink.isActive())
        viewport()->update();
    m_caretBlink.start(blinkInterval(), this);
    m_caretShown = true;
    showBlinkedCaret();
}

void RichTextBox::showBlinkedCaret()
{
    auto *layout = qobject_cast<DocumentLayout *>(document()->documentLayout());
    const QTextCursor cursor = textCursor();
    const bool shown
        = m_caretShown
          && (!cursor.hasSelection()
              || style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, nullptr, this));
    layout->setCaretInPieces(shown ? cursor.position() : -1);
    // Widened as QWidgetTextControl widens the rectangle it repaints for the caret.
    viewport()->update(caretRectInPieces(cursor.position())
                           .toAlignedRect()
                           .translated(-viewOffset())
                           .adjusted(-4, 0, 4, 0));
}

} // namespace platform
