#pragma once

class QTextBlock;
class QTextCharFormat;
class QTextLayout;

namespace platform {

// Text that the document keeps but does not show (rtf::isHidden, a file's \v) takes no room and
// is not drawn: the paragraph's layout lays a format over it whose letters are too small to
// advance, in a transparent pen. The formats that others lay over the paragraph, an input
// method's, stay as they are.
void hideHiddenText(const QTextBlock &block, QTextLayout &layout);
// The format laid over hidden text.
QTextCharFormat hidingFormat();

} // namespace platform
