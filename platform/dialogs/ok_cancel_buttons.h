#pragma once

class QDialog;
class QDialogButtonBox;

namespace platform {

// OK and Cancel for the foot of one of our dialogs, accepting and rejecting it.
QDialogButtonBox *okCancelButtons(QDialog *dialog);

} // namespace platform
