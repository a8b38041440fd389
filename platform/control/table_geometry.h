#pragma once

#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTextTable>

#include <vector>

class QTextDocument;

namespace platform {

// Where one table's cells lie, as Qt's own layout places them. Cell boxes hold the padding; the
// borders and the spacing lie between them. Positions are relative to the table's top-left
// corner, which is at `origin` in the document.
struct TableGeometry
{
    QPointer<QTextTable> table;
    QPointF origin;
    QSizeF size;
    std::vector<qreal> columnLefts;
    std::vector<qreal> columnWidths;
    // Shared on copy: a table of a hundred thousand rows is copied for each paint.
    QList<qreal> rowTops;
    QList<qreal> rowHeights;
    // Where each row's paragraphs were put in the document. A row that an edit above it or the
    // table's moving has left elsewhere is put in place only when it is drawn, hit or asked for,
    // so that an edit in a long table costs its own row.
    QList<QPointF> rowPlacedAt;
    // The rows whose file states exactly how high they are, which cuts their cells' text there.
    QList<bool> exactRows;
    // The rows laid out, from the first; the heights of the others are estimates.
    qsizetype rowsMeasured = 0;
    // What the layout depends on besides the cells' contents. Where columns take no width from
    // their contents, an edit within rows lays out those rows only.
    QTextTableFormat format;
    qreal available = 0;
    bool rowsApart = false;
    // Some cell of the document spans rows.
    bool spansRows = false;
    // The width of the border around the table, of the one around each cell (none where borders
    // collapse into a grid) and of the grid's lines.
    qreal border = 0;
    qreal cellBorder = 0;
    qreal grid = 0;
    // Some cell of the document states borders of its own, which take the place of the grid's
    // lines where they are wider.
    bool statedBorders = false;
    // Where borders collapse, half the widest outer side of the outer cells, in whole pixels:
    // QTextTableData's effective borders, left, top, right and bottom.
    QMarginsF outerBorders;
    // How far the table's alignment moves it right of where its flow starts.
    qreal shift = 0;
    // On each side of a cell's contents where the cell has no padding of its own, half the
    // grid's line included.
    qreal padding = 0;
    qreal scale = 1;
    // What the table's contents need, for the cell of an enclosing table that holds it.
    qreal minimumWidth = 0;
    qreal maximumWidth = 0;

    QRectF cellBox(const QTextTableCell &cell) const;
    // A cell's padding on each side from its format, its own or the table's, half the grid's
    // line or of the wider border there included, as QTextTableData::paddingProperty and
    // cellBorderWidth give it.
    QMarginsF cellPadding(const QTextTableCell &cell, const QTextTableCellFormat &cellFormat) const;
    QMarginsF cellPadding(const QTextTableCell &cell) const
    {
        return cellPadding(cell, cell.format().toTableCellFormat());
    }
    // What a cell's contents have across, its padding taken off.
    qreal contentWidth(const QTextTableCell &cell, const QMarginsF &cellPadding) const;
    QPointF contentOrigin(const QTextTableCell &cell) const;
};

// What the document's formats hold that lays its tables out otherwise: cells' own borders and
// cells spanning rows. Its formats are few where its cells may be millions; they are read again
// only once the document has changed since, so that the tables laid out at idle time share one
// look.
struct TableFormats
{
    int revision = -1;
    qsizetype formats = -1;
    bool statedBorders = false;
    bool spansRows = false;

    void update(const QTextDocument &document);
};

// Whether the control's layout places the frame as Qt's would: a table in the flow, with the
// properties whose geometry and painting it mirrors.
bool placeableFrame(QTextFrame *frame);
// The same for what an edit from `from` to `to` can have changed in a frame that was placeable:
// the frame's own format, the rows that hold those positions, and the tables in that range.
bool placeableRange(QTextFrame *frame, int from, int to);

// What one cell's contents need across: the widest word and the widest line unwrapped (negative
// when nothing bounds it, as for an empty cell), padding included.
struct CellExtent
{
    int column = 0;
    int span = 1;
    qreal minimum = 0;
    qreal maximum = -1;
};

// The columns of a table: their widths, padding included, and the narrowest and widest their
// cells need (negative where nothing bounds the widest).
struct ColumnWidths
{
    std::vector<qreal> widths;
    std::vector<qreal> minimum;
    std::vector<qreal> maximum;
};

// The columns' widths in `available` pixels: fixed widths first, then percentages of the space,
// then the rest shared out among the free columns up to what their cells need, as
// QTextDocumentLayoutPrivate::layoutTable in Qt 6.4 does it, in its fixed-point arithmetic. The
// extents come column by column, each column's cells from the top.
ColumnWidths columnWidths(const QList<QTextLength> &constraints,
                          const std::vector<CellExtent> &cells,
                          qreal available,
                          bool growFreeColumns,
                          qreal scale);

} // namespace platform
