#pragma once

#include <QStringList>

class QWidget;

namespace testsupport {

// The visible controls of window that a screen reader could not name or describe, each as
// "class objectName: what is missing"; empty when every control has both.
QStringList controlsWithoutAccessibleText(const QWidget &window);

} // namespace testsupport
