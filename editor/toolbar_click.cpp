#include "editor/toolbar_click.h"

#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"
#include "platform/toolbar/toolbar.h"

#include <QString>

#include <functional>
#include <map>

namespace editor {

namespace {

// Where the toolbar component keeps the saved arrangement in the user's settings store.
constexpr char SavedToolbarKey[] = "1";
constexpr char SavedToolbarSubkey[] = "MyToolbar";
constexpr char SavedToolbarValue[] = "True";

using Action = std::function<void(EditorWindow &, platform::ToolbarButton &)>;

// The Bold (Italic) command's toggle; the button then shows what the selection has become, which
// differs from its toggled look when a mixed selection was pressed before.
Action toggles(void (EditorWindow::*command)(),
               std::optional<bool> (platform::RichTextBox::*state)() const)
{
    return [command, state](EditorWindow &window, platform::ToolbarButton &button) {
        button.setMixedState(false);
        (window.*command)();
        const bool on = (window.text1()->*state)().value_or(false);
        button.setValue(on ? platform::ButtonValue::Pressed : platform::ButtonValue::Unpressed);
    };
}

Action aligns(platform::Alignment alignment)
{
    // The toolbar has pressed the clicked button already.
    return [alignment](EditorWindow &window, platform::ToolbarButton &) {
        window.text1()->setSelAlignment(alignment);
    };
}

const std::map<QString, Action> &actions()
{
    static const std::map<QString, Action> table = {
        {"open",
         [](EditorWindow &window, platform::ToolbarButton &) {
             window.mnuopen();
         }},
        // Rich text whatever file type the dialog has selected, unlike Save As.
        {"save",
         [](EditorWindow &window, platform::ToolbarButton &) {
             window.saveAs(platform::FileFormat::RichText);
         }},
        {"left", aligns(platform::Alignment::Left)},
        {"center", aligns(platform::Alignment::Center)},
        {"right", aligns(platform::Alignment::Right)},
        {"bold", toggles(&EditorWindow::mnubold, &platform::RichTextBox::SelBold)},
        {"italic", toggles(&EditorWindow::mnuItalic, &platform::RichTextBox::SelItalic)},
        {"customize",
         [](EditorWindow &window, platform::ToolbarButton &) {
             customizeToolbar(*window.toolbar1());
         }},
        {"restore",
         [](EditorWindow &window, platform::ToolbarButton &) {
             restoreToolbar(*window.toolbar1());
         }},
    };
    return table;
}

} // namespace

void toolbarButtonClick(EditorWindow &window, platform::ToolbarButton &button)
{
    const auto found = actions().find(button.Key());
    if (found != actions().end())
        found->second(window, button);
}

void customizeToolbar(platform::Toolbar &toolbar1)
{
    toolbar1.SaveToolbar(SavedToolbarKey, SavedToolbarSubkey, SavedToolbarValue);
    toolbar1.setAllowCustomize(true);
    toolbar1.Customize();
    toolbar1.setAllowCustomize(false);
}

void restoreToolbar(platform::Toolbar &toolbar1)
{
    toolbar1.RestoreToolbar(SavedToolbarKey, SavedToolbarSubkey, SavedToolbarValue);
}

} // namespace editor
