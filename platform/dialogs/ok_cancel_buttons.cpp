/*
 * Joins the two outcomes of a standard button box to the dialog's own accept and reject slots, so
 * a caller only has to put the returned box, already a child of the dialog, in its layout.
 */
#include "platform/dialogs/ok_cancel_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace platform {

QDialogButtonBox *okCancelButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleDescription("Take the choice and close");
    buttons->button(QDialogButtonBox::Cancel)
        ->setAccessibleDescription("Close without changing anything");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace platform
