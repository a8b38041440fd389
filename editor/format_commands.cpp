// The Format menu's commands on the selection of text1, and the set-up of the font dialog at load.
#include "editor/editor_window.h"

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

// The menu's alignment commands press their toolbar button too; the group raises the other two.
void align(platform::RichTextBox &text1, platform::Toolbar &toolbar1, platform::Alignment alignment)
{
    text1.setSelAlignment(alignment);
    pressAlignmentButton(toolbar1, alignment);
}

} // namespace

void EditorWindow::setUpFontDialog()
{
    // The first font dialog of a run opens on the document's own font.
    const QFont font = m_text1->documentFont();
    CommonDialog1().setFontName(font.family());
    CommonDialog1().setFontSize(float(QFontInfo(font).pointSizeF()));
}

void EditorWindow::ChooseFont()
{
    platform::CommonDialog &dialog = CommonDialog1();
    dialog.setFlags(platform::dialog_flags::ScreenFonts);
    // Cancel changes nothing: applying what a cancelled dialog reports would re-format the
    // selection unasked.
    if (!platform::confirmed(dialog, &platform::CommonDialog::ShowFont))
        return;
    m_chosenFontName = dialog.FontName();
    m_chosenFontSize = dialog.FontSize();
    ChangeFont();
}

void EditorWindow::ChangeFont()
{
    const platform::RichTextBox::EditBlock step(*m_text1);
    m_text1->setSelFontName(m_chosenFontName);
    m_text1->setSelFontSize(m_chosenFontSize);
}

void EditorWindow::ChooseColor()
{
    platform::CommonDialog &dialog = CommonDialog1();
    dialog.setFlags(platform::dialog_flags::RgbInit | platform::dialog_flags::PreventFullOpen);
    if (!platform::confirmed(dialog, &platform::CommonDialog::ShowColor))
        return;
    m_chosenColor = dialog.Color();
    m_text1->setSelColor(m_chosenColor);
}

void EditorWindow::mnubold()
{
    m_text1->setSelBold(toggled(m_text1->SelBold()));
}

void EditorWindow::mnuItalic()
{
    m_text1->setSelItalic(toggled(m_text1->SelItalic()));
}

void EditorWindow::mnuUnderline()
{
    m_text1->setSelUnderline(true);
}

void EditorWindow::mnuLeft()
{
    align(*m_text1, *m_toolbar1, platform::Alignment::Left);
}

void EditorWindow::mnuCenter()
{
    align(*m_text1, *m_toolbar1, platform::Alignment::Center);
}

void EditorWindow::mnuRight()
{
    align(*m_text1, *m_toolbar1, platform::Alignment::Right);
}

} // namespace editor
