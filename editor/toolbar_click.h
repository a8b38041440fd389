#pragma once

namespace platform {
class Toolbar;
class ToolbarButton;
} // namespace platform

namespace editor {

class EditorWindow;

// Toolbar1's click event: runs the action of the clicked button's key, compared exactly; a key
// without an action does nothing.
void toolbarButtonClick(EditorWindow &window, platform::ToolbarButton &button);

// Keeps the arrangement in force, then lets the user rearrange the toolbar in its customize dialog.
void customizeToolbar(platform::Toolbar &toolbar1);
// Brings back the arrangement kept by the latest customizing; with none kept, nothing changes.
void restoreToolbar(platform::Toolbar &toolbar1);

} // namespace editor
