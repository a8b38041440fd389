/*
 * Carries a paragraph's format from RTF's twips into a Qt block format and back. What Qt has a
 * setting for goes there in pixels; the rest is stored in custom properties, which Qt carries
 * along without acting on them. Both directions must agree on each property and on the meaning of
 * the line spacing's sign. They must also be called with the same rightToLeft and inList, or the
 * indents come back on the wrong side or not at all.
 */
#include "rtf/paragraph_block_format.h"

#include "rtf/rich_text_document.h"

#include <QList>
#include <QTextBlockFormat>
#include <QTextOption>

#include <cmath>

namespace rtf {

namespace {

// Stops are kept as position, kind and leader, one after the other.
constexpr qsizetype tabFields = 3;

qreal pixels(int twips)
{
    return twips / twipsPerPixel;
}

// A length in whole sixteenths of a pixel, which Qt's fixed-point layout and the control's heights
// hold exactly, so that both lay it out alike; still the same twips when read back.
qreal sixteenths(int twips)
{
    return std::round(twips * 16 / twipsPerPixel) / 16;
}

// Rounds to the nearest twip, since cutting off the fraction could lose one on the way back from
// pixels.
int twips(qreal pixels)
{
    return int(std::lround(pixels * twipsPerPixel));
}

QTextOption::TabType qtTabType(TabKind kind)
{
    switch (kind) {
    case TabKind::Right:
        return QTextOption::RightTab;
    case TabKind::Center:
        return QTextOption::CenterTab;
    case TabKind::Decimal:
        return QTextOption::DelimiterTab;
    default:
        return QTextOption::LeftTab;
    }
}

TabKind tabKind(QTextOption::TabType type)
{
    switch (type) {
    case QTextOption::RightTab:
        return TabKind::Right;
    case QTextOption::CenterTab:
        return TabKind::Center;
    case QTextOption::DelimiterTab:
        return TabKind::Decimal;
    default:
        return TabKind::Left;
    }
}

// Qt's stops for the paragraph's: a bar is no stop.
QList<QTextOption::Tab> qtTabs(const std::vector<TabStop> &tabs)
{
    QList<QTextOption::Tab> result;
    for (const TabStop &tab : tabs) {
        if (tab.kind != TabKind::Bar)
            result.append(QTextOption::Tab(pixels(tab.position),
                                           qtTabType(tab.kind),
                                           tab.kind == TabKind::Decimal ? QChar(u'.') : QChar()));
    }
    return result;
}

// The stops as setParagraphFormat stored them, or none when the property is missing. An incomplete
// group at the end is ignored, and kinds and leaders are clamped so that the casts stay within the
// range up to Bar and Equals.
std::vector<TabStop> keptTabs(const QTextBlockFormat &block)
{
    const QList<int> fields = block.property(tabStopsProperty).value<QList<int>>();
    std::vector<TabStop> tabs;
    for (qsizetype i = 0; i + tabFields <= fields.size(); i += tabFields) {
        tabs.push_back({fields[i],
                        TabKind(std::clamp(fields[i + 1], 0, int(TabKind::Bar))),
                        TabLeader(std::clamp(fields[i + 2], 0, int(TabLeader::Equals)))});
    }
    return tabs;
}

std::vector<TabStop> tabsOf(const QTextBlockFormat &block)
{
    const QList<QTextOption::Tab> shown = block.tabPositions();
    // The stored stops count only while they still give exactly the stops Qt holds. Once something
    // else has changed Qt's, they are out of date, and the stops are rebuilt from Qt's own,
    // without bars or leaders. A paragraph with just a bar passes the test, as both lists are
    // empty.
    if (std::vector<TabStop> kept = keptTabs(block); qtTabs(kept) == shown)
        return kept;
    std::vector<TabStop> tabs;
    for (const QTextOption::Tab &tab : shown)
        tabs.push_back({twips(tab.position), tabKind(tab.type), TabLeader::None});
    return tabs;
}

// Turning a flag off writes nothing, because a missing property reads back as false; one already
// set in the block stays.
void setFlag(QTextBlockFormat &block, int property, bool on)
{
    if (on)
        block.setProperty(property, true);
}

} // namespace

// Values that are zero or unset are not written, so whatever the block already holds for them
// remains.
void setParagraphFormat(QTextBlockFormat &block,
                        const ParagraphFormat &format,
                        bool rightToLeft,
                        bool inList)
{
    // In a list the indents are stored as twips in properties of their own and leave the block's
    // margins alone.
    if (inList) {
        if (format.startIndent != 0)
            block.setProperty(listStartIndentProperty, format.startIndent);
        if (format.endIndent != 0)
            block.setProperty(listEndIndentProperty, format.endIndent);
        if (format.firstLineIndent != 0)
            block.setProperty(listFirstLineIndentProperty, format.firstLineIndent);
    } else {
        // Qt's margins are the sides of the page, its first-line indent at the start.
        const int left = rightToLeft ? format.endIndent : format.startIndent;
        // A right-to-left paragraph with a start indent of 720 and no end indent gets its 720
        // twips as the right margin.
        const int right = rightToLeft ? format.startIndent : format.endIndent;
        if (left != 0)
            block.setLeftMargin(sixteenths(left));
        if (right != 0)
            block.setRightMargin(sixteenths(right));
        if (format.firstLineIndent != 0)
            block.setTextIndent(sixteenths(format.firstLineIndent));
    }
    if (format.spaceBefore != 0)
        block.setTopMargin(sixteenths(format.spaceBefore));
    if (format.spaceAfter != 0)
        block.setBottomMargin(sixteenths(format.spaceAfter));
    setFlag(block, autoSpaceBeforeProperty, format.autoSpaceBefore);
    setFlag(block, autoSpaceAfterProperty, format.autoSpaceAfter);
    // 240 stands for single spacing when the value is a multiple: 360 gives 150 percent. Otherwise
    // a positive value is a minimum height, a negative one an exact height, and 0 leaves Qt's
    // default.
    if (format.lineSpacing > 0 && format.lineSpacingMultiple)
        block.setLineHeight(format.lineSpacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (format.lineSpacing > 0)
        block.setLineHeight(sixteenths(format.lineSpacing), QTextBlockFormat::MinimumHeight);
    else if (format.lineSpacing < 0)
        block.setLineHeight(sixteenths(-format.lineSpacing), QTextBlockFormat::FixedHeight);
    if (!format.tabs.empty()) {
        block.setTabPositions(qtTabs(format.tabs));
        QList<int> fields;
        for (const TabStop &tab : format.tabs)
            fields << tab.position << int(tab.kind) << int(tab.leader);
        // Qt's stops have no place for leaders or bars, so the full list is kept beside them for
        // tabsOf.
        block.setProperty(tabStopsProperty, QVariant::fromValue(fields));
    }
    if (format.pageBreakBefore)
        block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    setFlag(block, keepTogetherProperty, format.keepTogether);
    setFlag(block, keepWithNextProperty, format.keepWithNext);
    // Written when false too, unlike the flags above: a missing property means that the paragraph
    // does not say.
    if (format.widowControl)
        block.setProperty(widowControlProperty, *format.widowControl);
}

ParagraphFormat
paragraphFormatOf(const QTextBlockFormat &block, bool rightToLeft, bool inList, qreal indentWidth)
{
    ParagraphFormat format;
    if (inList) {
        format.startIndent = block.intProperty(listStartIndentProperty);
        format.endIndent = block.intProperty(listEndIndentProperty);
        format.firstLineIndent = block.intProperty(listFirstLineIndentProperty);
    } else {
        const int left = twips(block.leftMargin());
        const int right = twips(block.rightMargin());
        // Qt's indent levels, which setParagraphFormat does not write, count towards the start
        // indent: two levels at an indentWidth of 40 add 80 pixels' worth of twips.
        format.startIndent = (rightToLeft ? right : left) + twips(block.indent() * indentWidth);
        format.endIndent = rightToLeft ? left : right;
        format.firstLineIndent = twips(block.textIndent());
    }
    format.spaceBefore = twips(block.topMargin());
    format.spaceAfter = twips(block.bottomMargin());
    format.autoSpaceBefore = block.boolProperty(autoSpaceBeforeProperty);
    format.autoSpaceAfter = block.boolProperty(autoSpaceAfterProperty);
    const qreal height = block.lineHeight();
    switch (block.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // The reverse of the percentage: 150 gives 360. A result of 0 is not marked as a multiple.
        format.lineSpacing = int(std::lround(height * 240 / 100));
        format.lineSpacingMultiple = format.lineSpacing > 0;
        break;
    case QTextBlockFormat::MinimumHeight:
        format.lineSpacing = std::max(twips(height), 0);
        break;
    case QTextBlockFormat::FixedHeight:
        // The sign marks the height as exact; a negative height from Qt becomes 0, meaning no
        // spacing set.
        format.lineSpacing = -std::max(twips(height), 0);
        break;
    default:
        // Single, or a distance between lines (from pasted markup), which RTF cannot say.
        break;
    }
    format.tabs = tabsOf(block);
    // The policy is a set of flags, so a break before is found even when a break after is set as
    // well.
    format.pageBreakBefore = block.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    format.keepTogether = block.boolProperty(keepTogetherProperty);
    format.keepWithNext = block.boolProperty(keepWithNextProperty);
    if (block.hasProperty(widowControlProperty))
        format.widowControl = block.boolProperty(widowControlProperty);
    return format;
}

} // namespace rtf
