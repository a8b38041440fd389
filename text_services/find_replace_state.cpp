#include "text_services/find_replace_state.h"

#include "platform/control/rich_text_box.h"
#include "text_services/find_replace_dialog_hooks.h"

#include <QAbstractButton>

namespace text_services::Module1 {

bool FindReplaceState::IsReplaceDialog() const
{
    return DialogHandle && DialogHandle->kind() == platform::FindReplaceDialog::Kind::Replace;
}

void FindReplaceState::reset()
{
    delete DialogHandle.data();
    *this = FindReplaceState();
}

// The dialogs and the search run on the window's thread alone: no lock.
FindReplaceState &findReplaceState()
{
    static FindReplaceState state;
    return state;
}

} // namespace text_services::Module1
