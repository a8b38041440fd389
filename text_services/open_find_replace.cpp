/*
 * Opens the find and replace dialog and fills the module state that the search operations work
 * from. A dialog of the same kind that is already open only gets the new target; otherwise any
 * open one is closed first. The new dialog then has its teardown connected and its action buttons
 * hooked before it is shown.
 */
#include "text_services/open_find_replace.h"

#include "platform/control/rich_text_box.h"
#include "text_services/find_replace_dialog_hooks.h"
#include "text_services/find_replace_state.h"

#include <QAbstractButton>

namespace text_services::Module1 {

namespace {

void checkDlgButton(const platform::FindReplaceDialog &dialog, int id, bool checked)
{
    if (auto *button = qobject_cast<QAbstractButton *>(dialog.GetDlgItem(id)))
        button->setChecked(checked);
}

QAbstractButton *buttonOf(const platform::FindReplaceDialog &dialog, int id)
{
    return qobject_cast<QAbstractButton *>(dialog.GetDlgItem(id));
}

void bringForward(QWidget &dialog)
{
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

} // namespace

void OpenFindReplace(int mode,
                     QWidget *owner,
                     platform::RichTextBox *target,
                     const QString &initialFindText,
                     const QString &initialReplacement,
                     platform::FindReplaceFlags flags)
{
    using Kind = platform::FindReplaceDialog::Kind;
    const Kind kind = mode == 0 ? Kind::Find : Kind::Replace;
    FindReplaceState &state = findReplaceState();
    if (platform::FindReplaceDialog *open = state.DialogHandle) {
        // Here the initial texts and flags passed in are ignored, and the dialog keeps what it
        // holds.
        if (open->kind() == kind) {
            state.TargetControl = target;
            bringForward(*open);
            return;
        }
        // Its teardown runs as it closes, so none of its buttons stays routed.
        open->close();
    }

    // Filled only after the close above, because that dialog's teardown releases TargetControl.
    state.DialogRecord = {initialFindText, initialReplacement, flags};
    state.TargetControl = target;
    auto *dialog = new platform::FindReplaceDialog(kind, state.DialogRecord, owner);
    state.DialogHandle = dialog;
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        // A dialog that finishes once the state describes another must not take the hooks off its
        // successor.
        if (findReplaceState().DialogHandle == dialog)
            UnhookFindButtons();
        dialog->deleteLater();
    });

    checkDlgButton(*dialog, platform::rad1, false);
    checkDlgButton(*dialog, platform::rad2, true);

    state.FindNextButton = buttonOf(*dialog, platform::IDOK);
    state.CancelButton = buttonOf(*dialog, platform::IDCANCEL);
    state.ReplaceButton = buttonOf(*dialog, platform::psh1);
    state.ReplaceAllButton = buttonOf(*dialog, platform::psh2);
    // Owned by the dialog, so the hook is destroyed with it.
    auto *hook = new FindButtonHook(dialog);
    state.ButtonHook = hook;
    for (QAbstractButton *button :
         {state.FindNextButton, state.ReplaceButton, state.ReplaceAllButton}) {
        // Null for Replace and Replace All in the Find dialog.
        if (button)
            hook->hook(button);
    }
    bringForward(*dialog);
}

} // namespace text_services::Module1
