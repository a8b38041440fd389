#pragma once

#include "platform/control/rich_text_box.h"

class QString;

namespace platform {
class Toolbar;
}

namespace editor {

// The key of the toolbar button of an alignment.
QString alignmentButtonKey(platform::Alignment alignment);

// Sets the alignment, bold and italic buttons of toolbar1 from the selection of text1: the button
// of the selection's alignment pressed, or all three raised when the selection has none of them; a
// partly bold (italic) selection shows its button in the mixed state over its pressed state.
void followSelection(platform::Toolbar &toolbar1, const platform::RichTextBox &text1);

// Presses the button of alignment; the group raises the other two.
void pressAlignmentButton(platform::Toolbar &toolbar1, platform::Alignment alignment);

} // namespace editor
