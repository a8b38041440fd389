#pragma once

namespace app {

// Registers the automation classes this program serves itself: "Word.Basic", the spelling word
// processor. The automation layer knows no server of its own.
void registerAutomationServers();

} // namespace app
