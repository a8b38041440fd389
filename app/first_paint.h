#pragma once

#include <functional>

class QWidget;

namespace app {

// Runs work from the event loop once widget has first been painted, so that what it does comes
// after the widget is on the screen. Nothing runs should the widget go before it is painted; once
// it is, the work runs whether the widget is there still or not.
void afterFirstPaint(QWidget &widget, std::function<void()> work);

} // namespace app
