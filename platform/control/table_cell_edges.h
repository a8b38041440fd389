#pragma once

#include <QTextTable>

class QPainter;
class QRectF;

namespace platform {

struct TableGeometry;

// The sides of a cell, in the order of QCss::Edge, which Qt's layout ranks them by.
enum class Edge { Top, Right, Bottom, Left };

// One side of a cell where borders collapse, as EdgeData in Qt 6.4's qtextdocumentlayout.cpp
// ranks it: the wider first, then a border the cell states over the table's grid over none.
struct CellEdge
{
    enum class Kind { Missing, None, Grid, Stated };

    qreal width = 0;
    QTextTableCell cell;
    Edge edge = Edge::Top;
    Kind kind = Kind::Missing;

    bool operator<(const CellEdge &other) const;
};

// Whether the format states a border on some side, in Qt's own properties.
bool statesBorder(const QTextFormat &format);

// The side as the cell states it or the grid gives it (cellEdgeData).
CellEdge cellEdge(const TableGeometry &geometry, const QTextTableCell &cell, Edge edge);
// Where borders collapse, the wider of the cell's side and its neighbour's on the same line
// (axisEdgeData).
CellEdge sharedEdge(const TableGeometry &geometry, const QTextTableCell &cell, Edge edge);

// A cell's four sides as QTextDocumentLayoutPrivate::drawTableCellBorder draws them in a table
// without pages whose borders collapse. `box` is the cell's box as the painter stands, whose
// origin `rounding` takes to whole pixels as drawFrame does.
void drawCellEdges(QPainter *painter,
                   const TableGeometry &geometry,
                   const QTextTableCell &cell,
                   const QRectF &box,
                   const QPointF &rounding);

} // namespace platform
