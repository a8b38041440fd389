#pragma once

#include "rtf/rich_text.h"

#include <QTextFormat>

class QTextBlockFormat;

namespace rtf {

// What QTextBlockFormat has no property for is kept in properties of ours, so that it is saved
// as it was read. The indents of a list's paragraph are kept so too: the list's own indentation
// shows there, as on Qt's layout.
inline constexpr int listStartIndentProperty = QTextFormat::UserProperty + 100;
inline constexpr int listEndIndentProperty = QTextFormat::UserProperty + 101;
inline constexpr int listFirstLineIndentProperty = QTextFormat::UserProperty + 102;
inline constexpr int autoSpaceBeforeProperty = QTextFormat::UserProperty + 103;
inline constexpr int autoSpaceAfterProperty = QTextFormat::UserProperty + 104;
// The stops with their kinds and leaders, which hold while Qt's tab positions are theirs.
inline constexpr int tabStopsProperty = QTextFormat::UserProperty + 105;
inline constexpr int keepTogetherProperty = QTextFormat::UserProperty + 106;
inline constexpr int keepWithNextProperty = QTextFormat::UserProperty + 107;
inline constexpr int widowControlProperty = QTextFormat::UserProperty + 108;

// Gives the block the paragraph format; `rightToLeft`: its lines start at the right.
void setParagraphFormat(QTextBlockFormat &block,
                        const ParagraphFormat &format,
                        bool rightToLeft,
                        bool inList);

// The block's paragraph format, as setParagraphFormat gave it or as pasted markup left it.
// `indentWidth`: the document's, for the indentation levels of pasted paragraphs. A page break
// after the block is the next one's before it, and is left to the caller.
ParagraphFormat
paragraphFormatOf(const QTextBlockFormat &block, bool rightToLeft, bool inList, qreal indentWidth);

} // namespace rtf
