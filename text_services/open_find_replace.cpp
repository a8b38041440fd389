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
    if (platform::FindReplaceDialog *open = DialogHandle) {
        if (open->kind() == kind) {
            TargetControl = target;
            bringForward(*open);
            return;
        }
        // Its teardown runs as it closes, so none of its buttons stays routed.
        open->close();
    }

    DialogRecord = {initialFindText, initialReplacement, flags};
    TargetControl = target;
    auto *dialog = new platform::FindReplaceDialog(kind, DialogRecord, owner);
    DialogHandle = dialog;
    IsReplaceDialog = kind == Kind::Replace;
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        if (DialogHandle == dialog)
            UnhookFindButtons();
        dialog->deleteLater();
    });

    checkDlgButton(*dialog, platform::rad1, false);
    checkDlgButton(*dialog, platform::rad2, true);

    FindNextButton = buttonOf(*dialog, platform::IDOK);
    CancelButton = buttonOf(*dialog, platform::IDCANCEL);
    ReplaceButton = buttonOf(*dialog, platform::psh1);
    ReplaceAllButton = buttonOf(*dialog, platform::psh2);
    auto *hook = new FindButtonHook(dialog);
    ButtonHook = hook;
    for (QAbstractButton *button : {FindNextButton, ReplaceButton, ReplaceAllButton}) {
        if (button)
            hook->hook(button);
    }
    bringForward(*dialog);
}

} // namespace text_services::Module1
