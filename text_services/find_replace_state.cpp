#include "text_services/find_replace_state.h"

#include "platform/control/rich_text_box.h"
#include "text_services/find_replace_dialog_hooks.h"

#include <QAbstractButton>

namespace text_services::Module1 {

platform::FindReplaceRecord DialogRecord;
QPointer<platform::FindReplaceDialog> DialogHandle;
bool IsReplaceDialog = false;
QPointer<platform::RichTextBox> TargetControl;
QPointer<QAbstractButton> FindNextButton;
QPointer<QAbstractButton> CancelButton;
QPointer<QAbstractButton> ReplaceButton;
QPointer<QAbstractButton> ReplaceAllButton;
QPointer<FindButtonHook> ButtonHook;

} // namespace text_services::Module1
