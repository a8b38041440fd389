/*
 * Walks the widgets inside a window and lists the interactive ones whose accessible name or
 * description is missing, so a test can compare the list with an empty one and see every offender
 * in the failure.
 */
#include "support/accessible_controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTextEdit>

namespace testsupport {

namespace {

// The casts to abstract bases also accept subclasses, so push buttons and check boxes count, while
// labels and plain containers do not.
bool isControl(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget)
           || qobject_cast<const QAbstractItemView *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QLineEdit *>(widget)
           || qobject_cast<const QSlider *>(widget) || qobject_cast<const QTextEdit *>(widget);
}

} // namespace

QStringList controlsWithoutAccessibleText(const QWidget &window)
{
    QStringList missing;
    // isVisibleTo asks whether the control would show if window did, so window itself need not be
    // on the screen.
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        // A combo box's line edit and list belong to the combo box, which speaks for them.
        if (!isControl(widget) || !widget->isVisibleTo(&window)
            || qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        const QString who
            = QString("%1 %2").arg(widget->metaObject()->className(), widget->objectName());
        if (!accessible) {
            missing << who + ": no accessible interface";
            continue;
        }
        // Blank text counts as missing. Name and description are tested apart, so one control can
        // add two lines.
        if (accessible->text(QAccessible::Name).trimmed().isEmpty())
            missing << who + ": no name";
        if (accessible->text(QAccessible::Description).trimmed().isEmpty())
            missing << who + ": no description";
    }
    return missing;
}

} // namespace testsupport
