#include "text_services/find_replace_state.h"

#include "platform/rich_text_box.h"

namespace Module1 {

QPointer<platform::RichTextBox> TargetControl;
bool IsReplaceDialog = false;

} // namespace Module1
