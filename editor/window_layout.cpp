/*
 * Works out the text area: 6000 by 5000 twips with a 400 twip toolbar gives 5850 by 3850.
 */
#include "editor/window_layout.h"

namespace editor {

TextAreaSize textAreaSize(int outerWidthTwips, int outerHeightTwips, int toolbarHeightTwips)
{
    return {outerWidthTwips - 150, outerHeightTwips - 750 - toolbarHeightTwips};
}

} // namespace editor
