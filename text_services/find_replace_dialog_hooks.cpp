/*
 * Runs the find and replace operations when the hooked dialog buttons are pressed. A left mouse
 * press comes in through the event filter and runs the operation on the press itself; keyboard
 * clicks come in through the clicked signal. Both ways read the dialog's values at that moment and
 * let runOperation choose by comparing the button with those in the shared state. The
 * deliveringMouseEvent flag keeps the two apart, so that one mouse click does not run the
 * operation twice.
 */
#include "text_services/find_replace_dialog_hooks.h"

#include "platform/dialogs/find_replace_dialog.h"
#include "text_services/find_replace_state.h"
#include "text_services/search_operations.h"
#include "platform/control/rich_text_box.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <optional>

namespace text_services::Module1 {

namespace {

// The values one press hands to the operation, read from the dialog at that moment.
struct PressValues
{
    QString findText;
    QString replacement;
    bool wholeWord = false;
    bool matchCase = false;
    bool down = false;
};

bool isChecked(const platform::FindReplaceDialog &dialog, int id)
{
    const auto *button = qobject_cast<const QAbstractButton *>(dialog.GetDlgItem(id));
    return button && button->isChecked();
}

QString textOf(const platform::FindReplaceDialog &dialog, int id)
{
    const auto *edit = qobject_cast<const QLineEdit *>(dialog.GetDlgItem(id));
    return edit ? edit->text() : QString();
}

// Empty when DialogHandle is null, and then a press runs nothing. A control that is missing or of
// another type reads as unchecked or as empty text.
std::optional<PressValues> readPressValues()
{
    const platform::FindReplaceDialog *dialog = findReplaceState().DialogHandle;
    if (!dialog)
        return std::nullopt;
    return PressValues{textOf(*dialog, platform::edt1),
                       textOf(*dialog, platform::edt2),
                       isChecked(*dialog, platform::chx1),
                       isChecked(*dialog, platform::chx2),
                       isChecked(*dialog, platform::rad2)};
}

void runOperation(const QAbstractButton *window, const PressValues &values)
{
    const FindReplaceState &state = findReplaceState();
    if (window == state.FindNextButton)
        FindNext(values.findText, values.wholeWord, values.matchCase, values.down);
    else if (window == state.ReplaceButton)
        ReplaceNext(values.findText, values.replacement, values.wholeWord, values.matchCase);
    else if (window == state.ReplaceAllButton)
        ReplaceAll(values.findText, values.replacement, values.wholeWord, values.matchCase);
}

// Set while a mouse event is handed on to a hooked button: the button's own handling of it, and
// the click it may complete, are not routed again.
bool deliveringMouseEvent = false;

bool isMouseButtonEvent(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

} // namespace

FindButtonHook::FindButtonHook(QObject *parent)
    : QObject(parent)
{}

void FindButtonHook::hook(QAbstractButton *button)
{
    button->installEventFilter(this);
    // Enter, the space bar and the access keys click the button without a mouse press.
    const QMetaObject::Connection clicks
        = connect(button, &QAbstractButton::clicked, this, [button] {
              if (deliveringMouseEvent)
                  return;
              if (const std::optional<PressValues> values = readPressValues())
                  runOperation(button, *values);
          });
    // The connection is kept beside the button because removing the event filter alone would leave
    // the clicked path working.
    m_hooked.emplace_back(button, clicks);
}

void FindButtonHook::unhookAll()
{
    for (const auto &[button, clicks] : m_hooked) {
        if (button)
            button->removeEventFilter(this);
        disconnect(clicks);
    }
    m_hooked.clear();
}

bool FindButtonHook::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *button = qobject_cast<QAbstractButton *>(watched))
        return FindButtonProc(button, event);
    return QObject::eventFilter(watched, event);
}

bool FindButtonProc(QAbstractButton *window, QEvent *event)
{
    // sendEvent below brings the same event through this filter again; returning false then lets
    // the button handle it, where routing it again would recurse without end.
    if (deliveringMouseEvent || !isMouseButtonEvent(event))
        return false;
    // A double click's second press arrives as a double click and is only passed on.
    std::optional<PressValues> values;
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton)
        values = readPressValues();
    {
        // The inner scope clears the flag before the operation runs, so button events that arrive
        // during the operation are routed as usual.
        const QScopedValueRollback delivering(deliveringMouseEvent, true);
        QCoreApplication::sendEvent(window, event);
    }
    if (values)
        runOperation(window, *values);
    // The button has already had the event through sendEvent, so it is reported as handled to keep
    // it from being delivered twice.
    return true;
}

// Leaves the hook object in place with no buttons; the target is cleared even when there is no
// hook.
void UnhookFindButtons()
{
    FindReplaceState &state = findReplaceState();
    if (state.ButtonHook)
        state.ButtonHook->unhookAll();
    state.TargetControl = nullptr;
}

} // namespace text_services::Module1
