// The toolbar from the keyboard. The buttons take no focus by Tab or click, so the document keeps
// the keyboard until the user asks for the toolbar.
#include "platform/toolbar/toolbar.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace platform {

// Focuses the first enabled placed button. Separators are passed over because they are constructed
// disabled, and with no enabled button the focus stays where it is.
void Toolbar::focusFromKeyboard()
{
    const auto first = std::find_if(m_placed.begin(), m_placed.end(), [](ToolbarButton *button) {
        return button->isEnabled();
    });
    if (first == m_placed.end())
        return;
    // Remembers where Escape should return to. If the focus is already inside the toolbar the
    // earlier widget is kept, or Escape would lead back to a button.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        m_focusBeforeKeyboard = focus;
    (*first)->setFocus(Qt::ShortcutFocusReason);
}

bool Toolbar::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the button; a key that navigate declines takes its usual
    // course.
    if (event->type() == QEvent::KeyPress) {
        auto *button = qobject_cast<ToolbarButton *>(watched);
        if (button && m_placed.contains(button)
            && navigate(button, *static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool Toolbar::navigate(ToolbarButton *button, const QKeyEvent &key)
{
    QList<ToolbarButton *> stops;
    for (ToolbarButton *each : std::as_const(m_placed)) {
        if (each->isEnabled())
            stops.append(each);
    }
    const qsizetype at = stops.indexOf(button);
    // Wraps around at both ends. Adding the size first keeps the remainder from being negative:
    // with 4 stops, Left from 0 gives (-1 + 4) % 4 = 3, and Right from 3 gives 8 % 4 = 0.
    const auto focusAt = [&stops](qsizetype index) {
        stops.at((index + stops.size()) % stops.size())->setFocus(Qt::TabFocusReason);
    };
    const bool control = key.modifiers().testFlag(Qt::ControlModifier);
    switch (key.key()) {
    case Qt::Key_Left:
        focusAt(at - 1);
        return true;
    case Qt::Key_Right:
        focusAt(at + 1);
        return true;
    case Qt::Key_Home:
        focusAt(0);
        return true;
    case Qt::Key_End:
        focusAt(stops.size() - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        button->click();
        return true;
    case Qt::Key_Tab:
        // Plain Tab is left to the usual handling, while Ctrl+Tab leaves the toolbar just as
        // Escape does.
        if (!control)
            return false;
        [[fallthrough]];
    case Qt::Key_Escape:
        if (m_focusBeforeKeyboard)
            m_focusBeforeKeyboard->setFocus(Qt::ShortcutFocusReason);
        else
            button->clearFocus();
        return true;
    default:
        return false;
    }
}

} // namespace platform
