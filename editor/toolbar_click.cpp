/*
 * Runs the table action of a clicked button and wraps the toolbar's own save, customize and
 * restore calls. Saving and restoring share the same three constants, so restoreToolbar looks up
 * exactly what customizeToolbar stored.
 */
#include "editor/toolbar_click.h"

#include "editor/toolbar_table.h"
#include "platform/toolbar/toolbar.h"

namespace editor {

namespace {

// Where the toolbar component keeps the saved arrangement in the user's settings store.
constexpr char SavedToolbarKey[] = "1";
constexpr char SavedToolbarSubkey[] = "MyToolbar";
constexpr char SavedToolbarValue[] = "True";

} // namespace

void toolbarButtonClick(EditorWindow &window, platform::ToolbarButton &button)
{
    for (const ToolbarRow &row : toolbarTable()) {
        if (row.key == button.Key()) {
            if (row.action)
                row.action(window, button);
            // Stops at the first row with the key, even when that row has no action.
            return;
        }
    }
}

void customizeToolbar(platform::Toolbar &toolbar1)
{
    toolbar1.SaveToolbar(SavedToolbarKey, SavedToolbarSubkey, SavedToolbarValue);
    // Customizing is switched on just around this call; buildToolbar leaves it off.
    toolbar1.setAllowCustomize(true);
    toolbar1.Customize();
    toolbar1.setAllowCustomize(false);
}

void restoreToolbar(platform::Toolbar &toolbar1)
{
    toolbar1.RestoreToolbar(SavedToolbarKey, SavedToolbarSubkey, SavedToolbarValue);
}

} // namespace editor
