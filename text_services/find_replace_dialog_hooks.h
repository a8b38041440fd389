#pragma once

#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

class QAbstractButton;
class QEvent;

namespace text_services::Module1 {

// The Qt form of subclassing the dialog's Find Next, Replace and Replace All buttons: an event
// filter on each, and a watch on its clicks for the keyboard. Either way one activation runs the
// button's operation once.
class FindButtonHook : public QObject
{
    Q_OBJECT

public:
    explicit FindButtonHook(QObject *parent = nullptr);

    void hook(QAbstractButton *button);
    // Takes the hook off every button it is on.
    void unhookAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<std::pair<QPointer<QAbstractButton>, QMetaObject::Connection>> m_hooked;
};

// The hooked buttons' event handling. A left mouse press reads the dialog's values at that
// moment, lets the button handle the press, and then runs the button's operation; every other
// mouse event only reaches the button. Returns true when the event has been delivered here.
bool FindButtonProc(QAbstractButton *window, QEvent *event);

// The teardown when the dialog closes, however it closes: the hooks come off and TargetControl is
// released.
void UnhookFindButtons();

} // namespace text_services::Module1
