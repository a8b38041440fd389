/*
 * Brings the toolbar's alignment and attribute buttons in line with the text selection. The
 * buttons are found through toolbarTable(), so a new row with an alignment or an attribute is
 * followed without a change here.
 */
#include "editor/toolbar_selection.h"

#include "editor/toolbar_table.h"

#include "platform/toolbar/toolbar.h"

#include <QString>

namespace editor {

namespace {

using platform::Alignment;
using platform::ButtonValue;

void setValue(platform::Toolbar &toolbar1, const QString &key, ButtonValue value)
{
    if (platform::ToolbarButton *button = toolbar1.Buttons(key))
        button->setValue(value);
}

void followAttribute(platform::Toolbar &toolbar1, const QString &key, std::optional<bool> state)
{
    platform::ToolbarButton *button = toolbar1.Buttons(key);
    if (!button)
        return;
    // A partly formatted selection has no single state: the value stays as it was and the mixed
    // flag goes on. A definite state sets the value and clears the flag.
    if (state)
        button->setValue(*state ? ButtonValue::Pressed : ButtonValue::Unpressed);
    button->setMixedState(!state);
}

} // namespace

QString alignmentButtonKey(Alignment alignment)
{
    for (const ToolbarRow &row : toolbarTable()) {
        // A row without an alignment holds an empty optional, which equals no alignment.
        if (row.alignment == alignment)
            return row.key;
    }
    return {};
}

void followSelection(platform::Toolbar &toolbar1, const platform::RichTextBox &text1)
{
    const std::optional<Alignment> alignment = text1.SelAlignment();
    if (alignment)
        pressAlignmentButton(toolbar1, *alignment);
    for (const ToolbarRow &row : toolbarTable()) {
        // The group raises buttons when another is pressed, but here none is, so each is raised by
        // itself.
        if (row.alignment && !alignment)
            setValue(toolbar1, row.key, ButtonValue::Unpressed);
        if (row.attribute)
            followAttribute(toolbar1, row.key, (text1.*row.attribute)());
    }
}

void pressAlignmentButton(platform::Toolbar &toolbar1, Alignment alignment)
{
    setValue(toolbar1, alignmentButtonKey(alignment), ButtonValue::Pressed);
}

} // namespace editor
