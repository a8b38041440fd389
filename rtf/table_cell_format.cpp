/*
 * Turns table cells and rows into Qt text formats and reads them back. qtCellFormat puts what Qt
 * can lay out into Qt's own properties, and what would be lost there (a border width below a
 * pixel, the colours behind a mixed fill, the row's measures) into user properties of the same
 * format. tableCellOf and the tableRowOf for cells look for those user properties first, and
 * tableCellOf falls back on Qt's own. Measures are twips in the cell and row structs and pixels in
 * Qt's properties. A property left unset stands for a value not given, so reading tests for
 * presence before it takes a value.
 */
#include "rtf/table_cell_format.h"

#include "rtf/rich_text_document.h"

#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace rtf {

namespace {

// These numbers share one cell format, so they must stay distinct; the border widths take four in
// a row, from UserProperty + 510 for the top to + 513 for the right side.
constexpr int rowHeightProperty = QTextFormat::UserProperty + 500;
constexpr int rowLeftProperty = QTextFormat::UserProperty + 501;
constexpr int rowAlignmentProperty = QTextFormat::UserProperty + 502;
constexpr int rowGapProperty = QTextFormat::UserProperty + 503;
// The fill Qt shows is mixed from these.
constexpr int cellBackgroundProperty = QTextFormat::UserProperty + 504;
constexpr int cellPatternProperty = QTextFormat::UserProperty + 505;
// The pattern colour's share in ten-thousandths, the scale cellFill mixes by. Its presence also
// tells tableCellOf that the unmixed colours were stored.
constexpr int cellShadingProperty = QTextFormat::UserProperty + 506;
// A border's width in the file where it is shown wider, one for each CellSide.
constexpr int firstFileBorderWidthProperty = QTextFormat::UserProperty + 510;
// Word and LibreOffice show a hairline or a border thinner than a pixel a pixel wide; so thin in
// Qt's properties, Qt's layout would show the table's grey grid over it.
constexpr qreal thinnestShownBorder = 1;

// The numbers of the Qt properties for one side of a cell, not the width, style or brush
// themselves.
struct SideProperties
{
    int width;
    int style;
    int brush;
};

// In the order of CellSide. Qt's own, so that Qt's layout draws them as the control's does.
constexpr std::array<SideProperties, 4> borders{{
    {QTextFormat::TableCellTopBorder,
     QTextFormat::TableCellTopBorderStyle,
     QTextFormat::TableCellTopBorderBrush},
    {QTextFormat::TableCellLeftBorder,
     QTextFormat::TableCellLeftBorderStyle,
     QTextFormat::TableCellLeftBorderBrush},
    {QTextFormat::TableCellBottomBorder,
     QTextFormat::TableCellBottomBorderStyle,
     QTextFormat::TableCellBottomBorderBrush},
    {QTextFormat::TableCellRightBorder,
     QTextFormat::TableCellRightBorderStyle,
     QTextFormat::TableCellRightBorderBrush},
}};

// In the order of CellSide.
constexpr int paddings[] = {QTextFormat::TableCellTopPadding,
                            QTextFormat::TableCellLeftPadding,
                            QTextFormat::TableCellBottomPadding,
                            QTextFormat::TableCellRightPadding};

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
    // The dash-dot patterns fold into Dashed, as the default below folds grooved, ridged, inset
    // and outset borders into Single.
    case QTextFrameFormat::BorderStyle_DotDash:
    case QTextFrameFormat::BorderStyle_DotDotDash:
        return BorderStyle::Dashed;
    default:
        return BorderStyle::Single;
    }
}

// What a border's width in the file is to the width Qt draws: none for no border; for a double
// one, the width of each of its lines, where Qt's is the whole of the two and the gap between.
qreal linesAcross(BorderStyle style)
{
    // qtCellFormat multiplies by this factor and tableCellOf divides by it, so a change here
    // changes both ways alike. The 0 for None must not reach the division.
    switch (style) {
    case BorderStyle::None:
        return 0;
    case BorderStyle::Double:
        return 3;
    default:
        return 1;
    }
}

int twips(qreal pixels)
{
    // Rounded, not cut off: twips divided into pixels and multiplied back can land just below the
    // whole number they started from.
    return int(std::lround(pixels * twipsPerPixel));
}

std::optional<QRgb> colorOf(const QVariant &value)
{
    // A property not set comes as an invalid QVariant; toUInt would make it 0, which is a colour
    // and not the lack of one.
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
    for (size_t side = 0; side < 4; ++side) {
        const SideProperties &shown = borders[side];
        if (const std::optional<CellBorder> &border = cell.borders[side]) {
            // With lines half a pixel wide, a single border comes to 0.5 and is raised to a pixel
            // below, while a double one comes to 1.5 and is kept.
            const qreal width
                = qreal(border->widthTwips) * linesAcross(border->style) / twipsPerPixel;
            if (border->style != BorderStyle::None && width < thinnestShownBorder) {
                format.setProperty(shown.width, thinnestShownBorder);
                // The raised width alone would be saved as a full pixel, so the file's own width
                // goes along with it, numbered by side: + 511 for the left one.
                format.setProperty(firstFileBorderWidthProperty + int(side), border->widthTwips);
            } else {
                format.setProperty(shown.width, width);
            }
            format.setProperty(shown.style, int(qtBorderStyle(border->style)));
            // A border without a colour is drawn black, and tableCellOf turns black back into no
            // colour.
            format.setProperty(shown.brush,
                               QBrush(QColor::fromRgb(border->color.value_or(qRgb(0, 0, 0)))));
        }
        if (cell.paddingTwips[side])
            format.setProperty(paddings[side], *cell.paddingTwips[side] / twipsPerPixel);
    }
    // Qt gets the mixed colour: black over white at a shading of 2500 gives (255 * 7500 + 5000) /
    // 10000 = 191 in each channel.
    if (const std::optional<QRgb> fill = cellFill(cell))
        format.setBackground(QColor::fromRgb(*fill));
    // The mix cannot be undone, so its parts are kept too. A colour that is not given stays unset
    // and reads back as not given, not as the white or black that cellFill puts in its place.
    if (cell.shading != 0 || cell.patternColor) {
        if (cell.background)
            format.setProperty(cellBackgroundProperty, uint(*cell.background));
        if (cell.patternColor)
            format.setProperty(cellPatternProperty, uint(*cell.patternColor));
        format.setProperty(cellShadingProperty, cell.shading);
    }
    switch (cell.verticalAlignment) {
    case CellVerticalAlignment::Top:
        // Top sets nothing, and tableCellOf leaves TableCell's default where it finds neither
        // middle nor bottom.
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
        // Written for every cell that holds a row, Left included, because tableRowOf takes this
        // property as the sign that the format holds one.
        format.setProperty(rowAlignmentProperty, int(row.alignment));
        if (row.gapTwips)
            format.setProperty(rowGapProperty, *row.gapTwips);
    }
    return format;
}

TableCell tableCellOf(const QTextTableCell &qtCell)
{
    TableCell cell;
    cell.columnSpan = qtCell.columnSpan();
    cell.rowSpan = qtCell.rowSpan();
    const QTextTableCellFormat format = qtCell.format().toTableCellFormat();
    for (size_t side = 0; side < 4; ++side) {
        const SideProperties &properties = borders[side];
        // Either property is enough to make a border, as a pasted table may state just one; a
        // width without a style reads as Single.
        if (format.hasProperty(properties.style) || format.hasProperty(properties.width)) {
            CellBorder border;
            border.style = format.hasProperty(properties.style)
                               ? borderStyle(format.intProperty(properties.style))
                               : BorderStyle::Single;
            // The file's width goes before the shown one, which was raised to a pixel. A border of
            // style None has no lines to divide by, so it skips the calculation and keeps
            // CellBorder's default width.
            const int fileWidth = firstFileBorderWidthProperty + int(side);
            if (format.hasProperty(fileWidth))
                border.widthTwips = format.intProperty(fileWidth);
            else if (border.style != BorderStyle::None)
                border.widthTwips
                    = twips(format.doubleProperty(properties.width) / linesAcross(border.style));
            const QBrush brush = format.brushProperty(properties.brush);
            if (brush.style() != Qt::NoBrush && brush.color() != QColor(Qt::black))
                border.color = brush.color().rgb();
            cell.borders[side] = border;
        }
        if (format.hasProperty(paddings[side]))
            cell.paddingTwips[side] = twips(format.doubleProperty(paddings[side]));
    }
    // The stored parts go before Qt's background, which here is the mix; read as the background,
    // it would be shaded a second time after a save.
    if (format.hasProperty(cellShadingProperty)) {
        cell.background = colorOf(format.property(cellBackgroundProperty));
        cell.patternColor = colorOf(format.property(cellPatternProperty));
        cell.shading = format.intProperty(cellShadingProperty);
    } else if (format.background().style() != Qt::NoBrush) {
        cell.background = format.background().color().rgb();
    }
    if (format.verticalAlignment() == QTextCharFormat::AlignMiddle) {
        cell.verticalAlignment = CellVerticalAlignment::Center;
    } else if (format.verticalAlignment() == QTextCharFormat::AlignBottom) {
        cell.verticalAlignment = CellVerticalAlignment::Bottom;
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
    // The clamp keeps the cast within 0 to 2, whatever number the property holds.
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
    // Left alignment and a left edge of zero or less leave the table's format untouched. The row's
    // exact values are in its first cell's format, where qtCellFormat writes them unconditionally.
    if (row.alignment != RowAlignment::Left)
        format.setAlignment(qtRowAlignment(row.alignment));
    if (row.leftTwips > 0)
        format.setLeftMargin(row.leftTwips / twipsPerPixel);
}

} // namespace rtf
