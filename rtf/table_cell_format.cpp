#include "rtf/table_cell_format.h"

#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace rtf {

namespace {

// Twips per pixel of the document's layout, at 96 pixels to the inch.
constexpr double twipsPerPixel = 15;

constexpr int rowHeightProperty = QTextFormat::UserProperty + 500;
constexpr int rowLeftProperty = QTextFormat::UserProperty + 501;
constexpr int rowAlignmentProperty = QTextFormat::UserProperty + 502;
constexpr int rowGapProperty = QTextFormat::UserProperty + 503;
// The fill Qt shows is mixed from these.
constexpr int cellBackgroundProperty = QTextFormat::UserProperty + 504;
constexpr int cellPatternProperty = QTextFormat::UserProperty + 505;
constexpr int cellShadingProperty = QTextFormat::UserProperty + 506;
// The sides whose padding is the cell's own, one bit each; the others have the row's gap.
constexpr int ownPaddingProperty = QTextFormat::UserProperty + 507;

struct SideProperties
{
    int width;
    int style;
    int brush;
    int padding;
};

// In the order of CellSide.
constexpr std::array<SideProperties, 4> sides{{
    {QTextFormat::TableCellTopBorder,
     QTextFormat::TableCellTopBorderStyle,
     QTextFormat::TableCellTopBorderBrush,
     QTextFormat::TableCellTopPadding},
    {QTextFormat::TableCellLeftBorder,
     QTextFormat::TableCellLeftBorderStyle,
     QTextFormat::TableCellLeftBorderBrush,
     QTextFormat::TableCellLeftPadding},
    {QTextFormat::TableCellBottomBorder,
     QTextFormat::TableCellBottomBorderStyle,
     QTextFormat::TableCellBottomBorderBrush,
     QTextFormat::TableCellBottomPadding},
    {QTextFormat::TableCellRightBorder,
     QTextFormat::TableCellRightBorderStyle,
     QTextFormat::TableCellRightBorderBrush,
     QTextFormat::TableCellRightPadding},
}};

QTextFrameFormat::BorderStyle qtBorderStyle(BorderStyle style)
{
    switch (style) {
    case BorderStyle::None:
        return QTextFrameFormat::BorderStyle_None;
    case BorderStyle::Single:
        return QTextFrameFormat::BorderStyle_Solid;
    case BorderStyle::Double:
        return QTextFrameFormat::BorderStyle_Double;
    case BorderStyle::Dotted:
        return QTextFrameFormat::BorderStyle_Dotted;
    case BorderStyle::Dashed:
        return QTextFrameFormat::BorderStyle_Dashed;
    }
    return QTextFrameFormat::BorderStyle_Solid;
}

BorderStyle borderStyle(int style)
{
    switch (QTextFrameFormat::BorderStyle(style)) {
    case QTextFrameFormat::BorderStyle_None:
        return BorderStyle::None;
    case QTextFrameFormat::BorderStyle_Double:
        return BorderStyle::Double;
    case QTextFrameFormat::BorderStyle_Dotted:
        return BorderStyle::Dotted;
    case QTextFrameFormat::BorderStyle_Dashed:
    case QTextFrameFormat::BorderStyle_DotDash:
    case QTextFrameFormat::BorderStyle_DotDotDash:
        return BorderStyle::Dashed;
    default:
        return BorderStyle::Single;
    }
}

int twips(qreal pixels)
{
    return int(std::lround(pixels * twipsPerPixel));
}

std::optional<QRgb> colorOf(const QVariant &value)
{
    if (!value.isValid())
        return std::nullopt;
    return QRgb(value.toUInt());
}

Qt::Alignment qtRowAlignment(RowAlignment alignment)
{
    switch (alignment) {
    case RowAlignment::Left:
        return Qt::AlignLeft;
    case RowAlignment::Center:
        return Qt::AlignHCenter;
    case RowAlignment::Right:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

} // namespace

QTextTableCellFormat qtCellFormat(const TableCell &cell, const TableRow &row, bool holdsRow)
{
    QTextTableCellFormat format;
    int own = 0;
    for (size_t side = 0; side < sides.size(); ++side) {
        if (const std::optional<CellBorder> &border = cell.borders[side]) {
            format.setProperty(
                sides[side].width,
                border->style == BorderStyle::None ? 0 : qreal(border->widthTwips) / twipsPerPixel);
            format.setProperty(sides[side].style, int(qtBorderStyle(border->style)));
            format.setProperty(sides[side].brush,
                               QBrush(QColor::fromRgb(border->color.value_or(qRgb(0, 0, 0)))));
        }
        if (cell.paddingTwips[side]) {
            format.setProperty(sides[side].padding, *cell.paddingTwips[side] / twipsPerPixel);
            own |= 1 << side;
        } else if (row.gapTwips && (side == LeftSide || side == RightSide)) {
            format.setProperty(sides[side].padding, *row.gapTwips / twipsPerPixel);
        }
    }
    if (own != 0 && row.gapTwips)
        format.setProperty(ownPaddingProperty, own);
    if (const std::optional<QRgb> fill = cellFill(cell))
        format.setBackground(QColor::fromRgb(*fill));
    if (cell.shading != 0 || cell.patternColor) {
        if (cell.background)
            format.setProperty(cellBackgroundProperty, uint(*cell.background));
        if (cell.patternColor)
            format.setProperty(cellPatternProperty, uint(*cell.patternColor));
        format.setProperty(cellShadingProperty, cell.shading);
    }
    switch (cell.verticalAlignment) {
    case CellVerticalAlignment::Top:
        break;
    case CellVerticalAlignment::Center:
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        break;
    case CellVerticalAlignment::Bottom:
        format.setVerticalAlignment(QTextCharFormat::AlignBottom);
        break;
    }
    if (holdsRow) {
        format.setProperty(rowHeightProperty, row.heightTwips);
        format.setProperty(rowLeftProperty, row.leftTwips);
        format.setProperty(rowAlignmentProperty, int(row.alignment));
    }
    // Also on every cell whose padding it gives.
    if (row.gapTwips)
        format.setProperty(rowGapProperty, *row.gapTwips);
    return format;
}

TableCell tableCellOf(const QTextTableCell &qtCell)
{
    TableCell cell;
    cell.columnSpan = qtCell.columnSpan();
    cell.rowSpan = qtCell.rowSpan();
    const QTextTableCellFormat format = qtCell.format().toTableCellFormat();
    // Padding that is the row's gap is the row's; a format without our properties (a pasted
    // table's) has only padding of its cells' own.
    const bool rowGap = format.hasProperty(rowGapProperty);
    const int own = format.hasProperty(ownPaddingProperty) ? format.intProperty(ownPaddingProperty)
                    : rowGap                               ? 1 << TopSide | 1 << BottomSide
                                                           : 0xF;
    for (size_t side = 0; side < sides.size(); ++side) {
        if (format.hasProperty(sides[side].style) || format.hasProperty(sides[side].width)) {
            CellBorder border;
            border.style = format.hasProperty(sides[side].style)
                               ? borderStyle(format.intProperty(sides[side].style))
                               : BorderStyle::Single;
            border.widthTwips = twips(format.doubleProperty(sides[side].width));
            const QBrush brush = format.brushProperty(sides[side].brush);
            if (brush.style() != Qt::NoBrush && brush.color() != QColor(Qt::black))
                border.color = brush.color().rgb();
            if (border.style == BorderStyle::None)
                border.widthTwips = 0;
            cell.borders[side] = border;
        }
        if (format.hasProperty(sides[side].padding) && (own & (1 << side)))
            cell.paddingTwips[side] = twips(format.doubleProperty(sides[side].padding));
    }
    if (format.hasProperty(cellShadingProperty)) {
        cell.background = colorOf(format.property(cellBackgroundProperty));
        cell.patternColor = colorOf(format.property(cellPatternProperty));
        cell.shading = format.intProperty(cellShadingProperty);
    } else if (format.background().style() != Qt::NoBrush) {
        cell.background = format.background().color().rgb();
    }
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignMiddle:
        cell.verticalAlignment = CellVerticalAlignment::Center;
        break;
    case QTextCharFormat::AlignBottom:
        cell.verticalAlignment = CellVerticalAlignment::Bottom;
        break;
    default:
        break;
    }
    return cell;
}

std::optional<TableRow> tableRowOf(const QTextTableCellFormat &format)
{
    if (!format.hasProperty(rowAlignmentProperty))
        return std::nullopt;
    TableRow row;
    row.heightTwips = format.intProperty(rowHeightProperty);
    row.leftTwips = format.intProperty(rowLeftProperty);
    row.alignment = RowAlignment(std::clamp(format.intProperty(rowAlignmentProperty), 0, 2));
    if (format.hasProperty(rowGapProperty))
        row.gapTwips = format.intProperty(rowGapProperty);
    return row;
}

TableRow tableRowOf(const QTextTableFormat &table)
{
    TableRow row;
    row.leftTwips = twips(table.leftMargin());
    if (table.alignment() & Qt::AlignHCenter)
        row.alignment = RowAlignment::Center;
    else if (table.alignment() & Qt::AlignRight)
        row.alignment = RowAlignment::Right;
    return row;
}

void setTableRowFormat(QTextTableFormat &format, const TableRow &row)
{
    if (row.alignment != RowAlignment::Left)
        format.setAlignment(qtRowAlignment(row.alignment));
    if (row.leftTwips > 0)
        format.setLeftMargin(row.leftTwips / twipsPerPixel);
}

} // namespace rtf
