#include "platform/control/hidden_text.h"

#include "rtf/character_properties.h"

#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace platform {

QTextCharFormat hidingFormat()
{
    QTextCharFormat format;
    // Qt shapes letters this small with no advance at all, drawn in any pen; it takes a letter
    // spacing of 0 % for none set.
    format.setFontPointSize(0.01);
    format.setForeground(Qt::transparent);
    format.setUnderlineStyle(QTextCharFormat::NoUnderline);
    format.setFontStrikeOut(false);
    format.setFontOverline(false);
    format.setBackground(Qt::NoBrush);
    // Marks the ranges as ours.
    format.setProperty(rtf::hiddenProperty, true);
    return format;
}

namespace {

bool isHiding(const QTextLayout::FormatRange &range)
{
    return rtf::isHidden(range.format);
}

} // namespace

void hideHiddenText(const QTextBlock &block, QTextLayout &layout)
{
    QList<QTextLayout::FormatRange> formats = layout.formats();
    const bool hiding = std::any_of(formats.cbegin(), formats.cend(), isHiding);
    QList<QTextLayout::FormatRange> hidden;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!rtf::isHidden(fragment.charFormat()))
            continue;
        const int start = fragment.position() - block.position();
        if (!hidden.isEmpty() && hidden.back().start + hidden.back().length == start)
            hidden.back().length += fragment.length();
        else
            hidden.append({start, fragment.length(), hidingFormat()});
    }
    if (hidden.isEmpty() && !hiding)
        return;
    formats.removeIf(isHiding);
    layout.setFormats(formats + hidden);
}

} // namespace platform
