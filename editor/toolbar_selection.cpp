#include "editor/toolbar_selection.h"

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
    if (state)
        button->setValue(*state ? ButtonValue::Pressed : ButtonValue::Unpressed);
    button->setMixedState(!state);
}

} // namespace

QString alignmentButtonKey(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Left:
        return "left";
    case Alignment::Right:
        return "right";
    case Alignment::Center:
        return "center";
    case Alignment::Justify:
        break;
    }
    return {};
}

void followSelection(platform::Toolbar &toolbar1, const platform::RichTextBox &text1)
{
    if (const std::optional<Alignment> alignment = text1.SelAlignment()) {
        pressAlignmentButton(toolbar1, *alignment);
    } else {
        for (Alignment each : {Alignment::Left, Alignment::Right, Alignment::Center})
            setValue(toolbar1, alignmentButtonKey(each), ButtonValue::Unpressed);
    }
    followAttribute(toolbar1, "bold", text1.SelBold());
    followAttribute(toolbar1, "italic", text1.SelItalic());
}

void pressAlignmentButton(platform::Toolbar &toolbar1, Alignment alignment)
{
    setValue(toolbar1, alignmentButtonKey(alignment), ButtonValue::Pressed);
}

} // namespace editor
