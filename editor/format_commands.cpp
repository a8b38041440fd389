#include "editor/format_commands.h"

#include "editor/toolbar_selection.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/control/rich_text_box.h"

#include <QFontInfo>

namespace editor {

namespace {

// On a partly formatted selection there is no opposite to take: the attribute goes on for all of
// it, as in other word processors.
bool toggled(std::optional<bool> state)
{
    return !state.value_or(false);
}

// The alignment commands press their toolbar button too; the group raises the other two.
void align(platform::RichTextBox &text1, platform::Toolbar &toolbar1, platform::Alignment alignment)
{
    text1.setSelAlignment(alignment);
    pressAlignmentButton(toolbar1, alignment);
}

} // namespace

void FormatCommands::setUpFontDialog()
{
    const QFont font = m_text1.documentFont();
    m_dialog.setFontName(font.family());
    // The size asked for, not the one the screen's pixels round it to (11.3 for 11).
    m_dialog.setFontSize(
        float(font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF()));
}

void FormatCommands::chooseFont()
{
    m_dialog.setFlags(platform::dialog_flags::ScreenFonts);
    // Cancel changes nothing: applying what a cancelled dialog reports would re-format the
    // selection unasked.
    if (!platform::confirmed(m_dialog.ShowFont()))
        return;
    m_chosenFontName = m_dialog.FontName();
    m_chosenFontSize = m_dialog.FontSize();
    changeFont();
}

void FormatCommands::changeFont()
{
    const platform::RichTextBox::EditBlock step(m_text1);
    m_text1.setSelFontName(m_chosenFontName);
    m_text1.setSelFontSize(m_chosenFontSize);
}

void FormatCommands::chooseColor()
{
    m_dialog.setFlags(platform::dialog_flags::RgbInit | platform::dialog_flags::PreventFullOpen);
    if (!platform::confirmed(m_dialog.ShowColor()))
        return;
    m_chosenColor = m_dialog.Color();
    m_text1.setSelColor(m_chosenColor);
}

void FormatCommands::bold()
{
    m_text1.setSelBold(toggled(m_text1.SelBold()));
}

void FormatCommands::italic()
{
    m_text1.setSelItalic(toggled(m_text1.SelItalic()));
}

void FormatCommands::underline()
{
    m_text1.setSelUnderline(true);
}

void FormatCommands::alignLeft()
{
    align(m_text1, m_toolbar1, platform::Alignment::Left);
}

void FormatCommands::alignCenter()
{
    align(m_text1, m_toolbar1, platform::Alignment::Center);
}

void FormatCommands::alignRight()
{
    align(m_text1, m_toolbar1, platform::Alignment::Right);
}

} // namespace editor
