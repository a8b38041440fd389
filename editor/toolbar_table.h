#pragma once

#include "platform/control/rich_text_box.h"
#include "platform/toolbar/toolbar_button.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace editor {

class EditorWindow;

using ToolbarAction = std::function<void(EditorWindow &, platform::ToolbarButton &)>;
using SelectionAttribute = std::optional<bool> (platform::RichTextBox::*)() const;

// One key of Toolbar1: its picture in ImageList1 and, where it has one, its button.
struct ToolbarRow
{
    QString key{};
    QString pictureFile{}; // in the toolbar's picture directories, matched exactly, case included
    // 1-based place in the button row; 0: a picture no button shows. The places no row takes are
    // separators.
    int position = 0;
    platform::ButtonStyle style = platform::ButtonStyle::Default;
    QString toolTip{};      // also the description the customize dialog lists
    ToolbarAction action{}; // run on a click; empty: a click does nothing
    // The alignment the button stands for, whose command presses it.
    std::optional<platform::Alignment> alignment{};
    // The attribute of the selection the button shows.
    SelectionAttribute attribute = nullptr;
};

// Every key in the order of the image list.
const std::vector<ToolbarRow> &toolbarTable();
// The number of places in the button row, separators included.
int toolbarButtonCount();

} // namespace editor
