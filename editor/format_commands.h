#pragma once

#include <QString>

namespace platform {
class CommonDialog;
class RichTextBox;
class Toolbar;
} // namespace platform

namespace editor {

// The Format menu's commands, each on the selection of text1 and one undo step, with the window's
// dialog component; the alignment commands press their button of toolbar1 too.
class FormatCommands
{
public:
    FormatCommands(platform::RichTextBox &text1,
                   platform::CommonDialog &dialog,
                   platform::Toolbar &toolbar1)
        : m_text1(text1)
        , m_dialog(dialog)
        , m_toolbar1(toolbar1)
    {}

    // The first font dialog of a run opens on the document's own font; set once at load.
    void setUpFontDialog();

    void chooseFont();
    // Applies the font last confirmed in the font dialog.
    void changeFont();
    void chooseColor();
    void bold();
    void italic();
    void underline();
    void alignLeft();
    void alignCenter();
    void alignRight();

private:
    platform::RichTextBox &m_text1;
    platform::CommonDialog &m_dialog;
    platform::Toolbar &m_toolbar1;
    QString m_chosenFontName;
    float m_chosenFontSize = 0;
    quint32 m_chosenColor = 0;
};

} // namespace editor
