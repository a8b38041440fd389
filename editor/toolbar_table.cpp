/*
 * Holds the one table that building, clicking and selection tracking of the toolbar read. Helper
 * functions make the rows that have buttons: plain commands, alignments in a group, attribute
 * toggles and commands on the toolbar itself. Each helper wraps its target in a lambda of the same
 * signature, so toolbarButtonClick can run a row without knowing its sort. Row order is the
 * picture order; the position field alone places the buttons.
 */
#include "editor/toolbar_table.h"

#include "editor/editor_window.h"
#include "editor/toolbar_click.h"

#include <algorithm>

namespace editor {

namespace {

using platform::ButtonStyle;
using platform::RichTextBox;

ToolbarRow command(const char *key,
                   const char *pictureFile,
                   int position,
                   const char *toolTip,
                   void (*run)(EditorWindow &))
{
    // Fields left out keep the defaults of ToolbarRow: with no alignment and no attribute,
    // followSelection passes the button by.
    return {.key = key,
            .pictureFile = pictureFile,
            .position = position,
            .style = ButtonStyle::Default,
            .toolTip = toolTip,
            .action = [run](EditorWindow &window, platform::ToolbarButton &) {
                run(window);
            }};
}

// The toolbar itself presses the clicked button and raises the rest of its group.
ToolbarRow alignment(const char *key,
                     const char *pictureFile,
                     int position,
                     const char *toolTip,
                     platform::Alignment alignment)
{
    // The alignment is kept twice: in the action, which applies it on a click, and in the row,
    // where alignmentButtonKey and followSelection look for it.
    return {.key = key,
            .pictureFile = pictureFile,
            .position = position,
            .style = ButtonStyle::ButtonGroup,
            .toolTip = toolTip,
            .action =
                [alignment](EditorWindow &window, platform::ToolbarButton &) {
                    window.text1()->setSelAlignment(alignment);
                },
            .alignment = alignment};
}

// The Bold (Italic) command's toggle; the button then shows what the selection has become, which
// differs from its toggled look when a mixed selection was pressed before.
ToolbarRow attribute(const char *key,
                     const char *pictureFile,
                     int position,
                     const char *toolTip,
                     void (EditorWindow::*toggle)(),
                     SelectionAttribute attribute)
{
    return {.key = key,
            .pictureFile = pictureFile,
            .position = position,
            .style = ButtonStyle::Check,
            .toolTip = toolTip,
            .action =
                [toggle, attribute](EditorWindow &window, platform::ToolbarButton &button) {
                    button.setMixedState(false);
                    (window.*toggle)();
                    // Read after the toggle, so it is the new state. A selection that is still
                    // mixed gives an empty value, which counts as off and leaves the button
                    // unpressed.
                    const bool on = (window.text1()->*attribute)().value_or(false);
                    button.setValue(on ? platform::ButtonValue::Pressed
                                       : platform::ButtonValue::Unpressed);
                },
            .attribute = attribute};
}

ToolbarRow toolbarCommand(const char *key,
                          const char *pictureFile,
                          int position,
                          const char *toolTip,
                          void (*run)(platform::Toolbar &))
{
    // The action passes on the window's toolbar and ignores the button, so customizeToolbar and
    // restoreToolbar fit as they are.
    return {.key = key,
            .pictureFile = pictureFile,
            .position = position,
            .style = ButtonStyle::Check,
            .toolTip = toolTip,
            .action = [run](EditorWindow &window, platform::ToolbarButton &) {
                run(*window.toolbar1());
            }};
}

} // namespace

// Built on the first call and shared by later ones. The table is const, so references and
// iterators that callers take from it stay valid while the program runs.
const std::vector<ToolbarRow> &toolbarTable()
{
    using A = platform::Alignment;
    // clang-format off
    static const std::vector<ToolbarRow> table = {
        command("open", "open.bmp", 1, "Open File", [](EditorWindow &w) { w.mnuopen(); }),
        // Rich text whatever file type the dialog has selected, unlike Save As.
        command("save", "save.bmp", 2, "Save File", [](EditorWindow &w) { w.saveAs(platform::FileFormat::RichText); }),
        alignment("left", "lft.bmp", 4, "Align Left", A::Left),
        alignment("right", "rt.bmp", 6, "Align Right", A::Right),
        alignment("center", "cnt.bmp", 5, "Center", A::Center),
        {.key = "justify", .pictureFile = "jst.bmp"},
        attribute("bold", "bld.bmp", 8, "Bold", &EditorWindow::mnubold, &RichTextBox::SelBold),
        attribute("italic", "Itl.bmp", 9, "Italic", &EditorWindow::mnuItalic, &RichTextBox::SelItalic),
        toolbarCommand("customize", "prop.bmp", 11, "Customize Toolbar", customizeToolbar),
        toolbarCommand("restore", "redo.bmp", 12, "Restore Toolbar", restoreToolbar),
    };
    // clang-format on
    return table;
}

// The highest position, not the number of rows: the ten rows reach place 12, because justify has
// position 0 and three places are gaps.
int toolbarButtonCount()
{
    const std::vector<ToolbarRow> &table = toolbarTable();
    // max_element gives end() for an empty range, so the dereference relies on the table having at
    // least one row.
    return std::max_element(
               table.begin(),
               table.end(),
               [](const ToolbarRow &a, const ToolbarRow &b) { return a.position < b.position; })
        ->position;
}

} // namespace editor
