#pragma once

namespace platform {
class RichTextBox;
}

namespace editor {

// The Spell Check command: the whole document goes through the spelling round trip, and the
// corrected document takes its place as one undo step. When the round trip fails, the document
// stays exactly as it was and a message gives the reason.
void mnuspell(platform::RichTextBox &text1);

} // namespace editor
