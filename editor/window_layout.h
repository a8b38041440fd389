#pragma once

namespace editor {

struct TextAreaSize
{
    int widthTwips = 0;
    int heightTwips = 0;
};

// text1 is the window's outer width less 150 twips wide and its outer height less 750 twips and
// less the toolbar above it high. A result may be negative; the control refuses those.
TextAreaSize textAreaSize(int outerWidthTwips, int outerHeightTwips, int toolbarHeightTwips);

} // namespace editor
