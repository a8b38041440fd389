/*
 * Works out which border wins on each side of a table cell and paints it. drawCellEdges takes the
 * cell's box to whole pixels and calls drawEdge for each side; that asks sharedEdge for the winner
 * among the sides on one line, takes style and brush from the cell or grid that won, and has
 * drawSide paint the rectangle. anchorOffset shifts the two ends where other sides meet it. Both
 * cells at a line paint it, so the ranking in CellEdge::operator< breaks a tie the same way from
 * either side.
 */
#include "platform/control/table_cell_edges.h"

#include "platform/control/table_geometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The three format properties that describe one side's border, so that the same code can read
// whichever side is asked for.
struct EdgeProperties
{
    int width;
    int style;
    int brush;
};

EdgeProperties propertiesOf(Edge edge)
{
    switch (edge) {
    case Edge::Top:
        return {QTextFormat::TableCellTopBorder,
                QTextFormat::TableCellTopBorderStyle,
                QTextFormat::TableCellTopBorderBrush};
    case Edge::Right:
        return {QTextFormat::TableCellRightBorder,
                QTextFormat::TableCellRightBorderStyle,
                QTextFormat::TableCellRightBorderBrush};
    case Edge::Bottom:
        return {QTextFormat::TableCellBottomBorder,
                QTextFormat::TableCellBottomBorderStyle,
                QTextFormat::TableCellBottomBorderBrush};
    // Left is returned after the switch, so that every path returns a value.
    case Edge::Left:
        break;
    }
    return {QTextFormat::TableCellLeftBorder,
            QTextFormat::TableCellLeftBorderStyle,
            QTextFormat::TableCellLeftBorderBrush};
}

Edge opposite(Edge edge)
{
    // Relies on the order of Edge, clockwise from Top: Left is 3, and (3 + 2) % 4 is 1, Right.
    return Edge((int(edge) + 2) % 4);
}

bool vertical(Edge edge)
{
    return edge == Edge::Left || edge == Edge::Right;
}

bool sameAxis(Edge a, Edge b)
{
    return a == b || a == opposite(b);
}

// The cell across the given side, looked up level with the cell's first row or column: to the
// right of a cell in column 1 that spans 2 is column 3. A neighbour that spans may therefore start
// before the cell does. At the table's border the result is an invalid cell, which callers test
// for or cellEdge turns into Missing.
QTextTableCell adjacentCell(const QTextTable *table, const QTextTableCell &cell, Edge edge)
{
    int row = cell.row();
    int column = cell.column();
    switch (edge) {
    case Edge::Top:
        --row;
        break;
    case Edge::Right:
        column += cell.columnSpan();
        break;
    case Edge::Bottom:
        row += cell.rowSpan();
        break;
    case Edge::Left:
        --column;
        break;
    }
    if (column < 0 || row < 0 || column >= table->columns() || row >= table->rows())
        return {};
    return table->cellAt(row, column);
}

// Whether the two cells' sides lie on one line of the grid (sharesAxis).
bool sharesAxis(const QTextTableCell &cell,
                Edge edge,
                const QTextTableCell &competing,
                Edge competingEdge)
{
    switch (edge) {
    case Edge::Top:
        return cell.row()
               == competing.row() + (competingEdge == Edge::Bottom ? competing.rowSpan() : 0);
    case Edge::Bottom:
        return cell.row() + cell.rowSpan()
               == competing.row() + (competingEdge == Edge::Top ? 0 : competing.rowSpan());
    case Edge::Left:
        return cell.column()
               == competing.column() + (competingEdge == Edge::Right ? competing.columnSpan() : 0);
    case Edge::Right:
        break;
    }
    return cell.column() + cell.columnSpan()
           == competing.column() + (competingEdge == Edge::Left ? 0 : competing.columnSpan());
}

// Weighs a side that joins the one drawn at one of its ends (checkJoinedEdge).
void weighJoined(const TableGeometry &geometry,
                 const QTextTableCell &cell,
                 Edge competingEdge,
                 const CellEdge &drawn,
                 bool couldContinue,
                 CellEdge *competing,
                 CellEdge *orthogonal)
{
    // The joined side is ranked as it would be painted, after its own contest across the line, not
    // as this cell alone states it.
    const CellEdge joined = sharedEdge(geometry, cell, competingEdge);
    // The comparison is with the side drawn, not with an earlier competitor, so the last one
    // weighed that beats it stays.
    if (drawn < joined) {
        *competing = joined;
    } else if (joined.width == drawn.width) {
        // Of two as wide, a continuation of the line or a vertical line goes through.
        if ((sameAxis(drawn.edge, competingEdge) && couldContinue)
            || (!vertical(drawn.edge) && vertical(competingEdge)))
            *competing = joined;
    }
    // Kept apart from the contest: the widest crossing side sets how far the end moves, even where
    // it loses.
    if (orthogonal && joined.width > orthogonal->width)
        *orthogonal = joined;
}

// How far an end of the side drawn moves along it, so that the sides meeting there do not
// overlap: the wider goes through (prioritizedEdgeAnchorOffset, without pages).
qreal anchorOffset(const TableGeometry &geometry,
                   const QTextTableCell &cell,
                   const CellEdge &drawn,
                   Edge orthogonalEdge,
                   bool couldContinue)
{
    // Both start as Missing with no width, so an end that nothing beats gets a negative offset,
    // and one that nothing crosses stays where it is.
    CellEdge competing;
    CellEdge orthogonal;
    weighJoined(geometry, cell, orthogonalEdge, drawn, false, &competing, &orthogonal);
    const QTextTable *table = geometry.table;
    // The cell next along the line continues the side drawn and does not cross it, so it gives no
    // orthogonal width.
    if (const QTextTableCell next = adjacentCell(table, cell, orthogonalEdge); next.isValid())
        weighJoined(geometry, next, drawn.edge, drawn, couldContinue, &competing, nullptr);
    // The cell across the line counts only if it ends on the same grid line; a spanning one runs
    // on past the joint and has no side there.
    if (const QTextTableCell next = adjacentCell(table, cell, drawn.edge);
        next.isValid() && sharesAxis(cell, orthogonalEdge, next, orthogonalEdge))
        weighJoined(geometry, next, orthogonalEdge, drawn, false, &competing, &orthogonal);
    // Half the crossing side's width; a positive offset shortens the side drawn, a negative one
    // lengthens it. At scale 1, a side 1 wide meeting one 3 wide gets 1.5 and stops short, while
    // one 3 wide meeting one 1 wide gets -0.5 and runs through the joint.
    const qreal offset = orthogonal.width * geometry.scale / 2;
    return competing < drawn ? -offset : offset;
}

QPen penOf(const QBrush &brush, qreal width, QTextFrameFormat::BorderStyle style)
{
    Qt::PenStyle pen = Qt::SolidLine;
    switch (style) {
    case QTextFrameFormat::BorderStyle_Dotted:
        pen = Qt::DotLine;
        break;
    case QTextFrameFormat::BorderStyle_Dashed:
        pen = width == 1 ? Qt::DotLine : Qt::DashLine;
        break;
    case QTextFrameFormat::BorderStyle_DotDash:
        pen = Qt::DashDotLine;
        break;
    case QTextFrameFormat::BorderStyle_DotDotDash:
        pen = Qt::DashDotDotLine;
        break;
    default:
        break;
    }
    // Flat caps keep the line from reaching past the ends it is given, which are already adjusted
    // to the sides it meets.
    return QPen(brush, width, pen, Qt::FlatCap);
}

// One side from (x1, y1) to (x2, y2) in its style, as qDrawEdge in qcssutil.cpp draws it with no
// slanted ends.
void drawSide(
    QPainter *painter, QRectF rect, Edge edge, QTextFrameFormat::BorderStyle style, QBrush brush)
{
    const qreal width = vertical(edge) ? rect.width() : rect.height();
    // Two lines of 1 in a width of 2 would leave no gap between them, so a thin double border is
    // one solid line.
    if (width <= 2 && style == QTextFrameFormat::BorderStyle_Double)
        style = QTextFrameFormat::BorderStyle_Solid;
    painter->save();
    switch (style) {
    case QTextFrameFormat::BorderStyle_Inset:
    case QTextFrameFormat::BorderStyle_Outset:
        // Outset lightens the top and left, inset the other two, which makes the box look raised
        // or sunken. The lightened brush is a plain colour, whatever pattern the brush had.
        if ((style == QTextFrameFormat::BorderStyle_Outset
             && (edge == Edge::Top || edge == Edge::Left))
            || (style == QTextFrameFormat::BorderStyle_Inset
                && (edge == Edge::Bottom || edge == Edge::Right)))
            brush = brush.color().lighter();
        Q_FALLTHROUGH();
    case QTextFrameFormat::BorderStyle_Solid:
        painter->setPen(Qt::NoPen);
        painter->setBrush(brush);
        painter->drawRect(rect);
        break;
    case QTextFrameFormat::BorderStyle_Double: {
        // Rounded so that both lines have a whole width: 4 gives two lines of 1 with a gap of 2,
        // and 5 gives two lines of 2 with a gap of 1.
        const int third = qRound(width / 3);
        QRectF outer = rect;
        QRectF inner = rect;
        switch (edge) {
        case Edge::Top:
            outer.setBottom(rect.top() + third);
            inner.setTop(rect.bottom() - third);
            break;
        case Edge::Bottom:
            outer.setTop(rect.bottom() - third);
            inner.setBottom(rect.top() + third);
            break;
        case Edge::Left:
            outer.setRight(rect.left() + third);
            inner.setLeft(rect.right() - third);
            break;
        case Edge::Right:
            outer.setLeft(rect.right() - third);
            inner.setRight(rect.left() + third);
            break;
        }
        // The recursion goes one level deep, as Solid does not call drawSide again.
        drawSide(painter, outer, edge, QTextFrameFormat::BorderStyle_Solid, brush);
        drawSide(painter, inner, edge, QTextFrameFormat::BorderStyle_Solid, brush);
        break;
    }
    default: {
        painter->setPen(penOf(brush, width, style));
        // Lines wider than 1 run through the centre and stop half a width short of each end.
        const QPointF centre = rect.center();
        // In a rectangle 1 thick, the bottom right corner less a pixel each way is level with the
        // top left one, so this line is straight and no diagonal.
        if (width == 1)
            painter->drawLine(QLineF(rect.topLeft(), rect.bottomRight() - QPointF(1, 1)));
        else if (vertical(edge))
            painter->drawLine(
                QLineF(centre.x(), rect.top() + width / 2, centre.x(), rect.bottom() - width / 2));
        else
            painter->drawLine(
                QLineF(rect.left() + width / 2, centre.y(), rect.right() - width / 2, centre.y()));
        break;
    }
    }
    painter->restore();
}

// One side of the cell, the wider of its own and its neighbour's, half over the line between
// them (drawCellBorder).
void drawEdge(QPainter *painter,
              const TableGeometry &geometry,
              const QTextTableCell &cell,
              const QRectF &rect,
              Edge edge)
{
    const CellEdge drawn = sharedEdge(geometry, cell, edge);
    if (drawn.width == 0)
        return;
    QTextFrameFormat::BorderStyle style = geometry.format.borderStyle();
    QBrush brush = geometry.format.borderBrush();
    if (drawn.kind == CellEdge::Kind::Stated || geometry.grid <= 0) {
        // The winner may be the neighbour's side, so the style and brush are read from the
        // winner's cell and edge, not from those passed in.
        const EdgeProperties properties = propertiesOf(drawn.edge);
        const QTextFormat format = drawn.cell.format();
        style = QTextFrameFormat::BorderStyle(format.intProperty(properties.style));
        brush = format.brushProperty(properties.brush);
    }
    // Tested once the winner is known: a side stated with no style still takes the place of the
    // one it beat, and the line stays empty.
    if (style == QTextFrameFormat::BorderStyle_None)
        return;
    // A brush the format does not state comes back as NoBrush, which would paint nothing.
    if (brush.style() == Qt::NoBrush)
        brush = Qt::black;
    const qreal width = drawn.width * geometry.scale;
    const qreal half = width / 2;
    const auto along = [&](Edge orthogonal, bool couldContinue) {
        return anchorOffset(geometry, cell, drawn, orthogonal, couldContinue);
    };
    QRectF side;
    // The line lies half on each side of the boundary, rounded so that for whole widths both cells
    // give the same pixels: at 3, a top side runs from 2 above the boundary to 1 below it, and so
    // does the bottom side of a box that ends there. Only the right and bottom ends pass
    // couldContinue, so of two equal sides in one line the first stops at the joint and the next
    // one covers it.
    switch (edge) {
    case Edge::Top:
        side = QRectF(QPointF(rect.left() + std::floor(along(Edge::Left, false)),
                              rect.top() - std::ceil(half)),
                      QPointF(rect.right() - std::ceil(along(Edge::Right, true)),
                              rect.top() - std::ceil(half) + width));
        break;
    case Edge::Bottom:
        side = QRectF(QPointF(rect.left() + std::floor(along(Edge::Left, false)),
                              rect.bottom() - width + std::floor(half)),
                      QPointF(rect.right() - std::ceil(along(Edge::Right, true)),
                              rect.bottom() + std::floor(half)));
        break;
    case Edge::Left:
        side = QRectF(QPointF(rect.left() - std::ceil(half),
                              rect.top() + std::floor(along(Edge::Top, false))),
                      QPointF(rect.left() - std::ceil(half) + width,
                              rect.bottom() - std::ceil(along(Edge::Bottom, true))));
        break;
    case Edge::Right:
        side = QRectF(QPointF(rect.right() - width + std::floor(half),
                              rect.top() + std::floor(along(Edge::Top, false))),
                      QPointF(rect.right() + std::floor(half),
                              rect.bottom() - std::ceil(along(Edge::Bottom, true))));
        break;
    }
    drawSide(painter, side, edge, style, brush);
}

} // namespace

// Ranks by width, then kind, then place. In a tie between the two sides of one line, Bottom beats
// Top and Right beats Left, so the upper or left cell's side wins whichever of the two cells asks.
// In other ties neither is smaller, and std::max keeps its first argument.
bool CellEdge::operator<(const CellEdge &other) const
{
    if (width != other.width)
        return width < other.width;
    if (kind != other.kind)
        return kind < other.kind;
    return (edge == Edge::Top && other.edge == Edge::Bottom)
           || (edge == Edge::Left && other.edge == Edge::Right);
}

// Judged by style alone, as cellEdge judges a single side: a width or brush without a style does
// not count.
bool statesBorder(const QTextFormat &format)
{
    return format.hasProperty(QTextFormat::TableCellTopBorderStyle)
           || format.hasProperty(QTextFormat::TableCellLeftBorderStyle)
           || format.hasProperty(QTextFormat::TableCellBottomBorderStyle)
           || format.hasProperty(QTextFormat::TableCellRightBorderStyle);
}

CellEdge cellEdge(const TableGeometry &geometry, const QTextTableCell &cell, Edge edge)
{
    // Beyond the table's border there is no cell; Missing, with no width, ranks below even None.
    if (!cell.isValid())
        return {};
    const EdgeProperties properties = propertiesOf(edge);
    const QTextFormat format = cell.format();
    if (format.hasProperty(properties.style)) {
        // As browsers do, where a style comes without a width.
        const qreal width = format.hasProperty(properties.width)
                                ? format.property(properties.width).toDouble()
                                : 3;
        return {width, cell, edge, CellEdge::Kind::Stated};
    }
    // A table border wider than the grid would take the outer sides; such tables are Qt's.
    if (geometry.grid > 0)
        return {1, cell, edge, CellEdge::Kind::Grid};
    return {0, cell, edge, CellEdge::Kind::None};
}

CellEdge sharedEdge(const TableGeometry &geometry, const QTextTableCell &cell, Edge edge)
{
    CellEdge result = cellEdge(geometry, cell, edge);
    if (!geometry.format.borderCollapse())
        return result;
    const QTextTableCell next = adjacentCell(geometry.table, cell, edge);
    // An invalid neighbour gives Missing, so at the table's border the cell's own side stays.
    result = std::max(result, cellEdge(geometry, next, opposite(edge)));
    // Where the neighbour spans more than the cell, the cell beyond it on the same line counts.
    if (next.isValid()) {
        // Say the cell is in row 1 and its right neighbour spans rows 0 and 1. Their tops differ,
        // so the cell to the left of the neighbour's first row, the one above this cell, is
        // weighed too: its right side lies on the same line, and if it is wider it wins here as
        // well.
        const Edge start = vertical(edge) ? Edge::Top : Edge::Left;
        if (!sharesAxis(cell, start, next, start))
            result = std::max(
                result,
                cellEdge(geometry, adjacentCell(geometry.table, next, opposite(edge)), edge));
    }
    return result;
}

void drawCellEdges(QPainter *painter,
                   const TableGeometry &geometry,
                   const QTextTableCell &cell,
                   const QRectF &box,
                   const QPointF &rounding)
{
    // BorderPaginator's clipRect takes the box to whole pixels.
    const QRectF rect = QRectF(box.translated(rounding).toRect()).translated(-rounding);
    // Keeps the antialiasing hint from reaching what the caller paints afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Where sides still touch, a later one paints over an earlier one, so this order shows at the
    // corners.
    for (const Edge edge : {Edge::Top, Edge::Left, Edge::Right, Edge::Bottom})
        drawEdge(painter, geometry, cell, rect, edge);
    painter->restore();
}

} // namespace platform
