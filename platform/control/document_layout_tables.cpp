#include "platform/control/document_layout.h"

#include "platform/control/qt_layout_parity.h"
#include "platform/control/table_cell_edges.h"
#include "rtf/rich_text_document.h"
#include "rtf/table_cell_format.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Cells are laid out this wide first to find how wide their contents are, as
// QTextDocumentLayoutPrivate::layoutTable in Qt 6.4 calls layoutCell at QFIXED_MAX.
constexpr qreal ExtentsWidth = qreal(FixedMax) / FixedOne;
// Rows measured at idle time between two looks at the clock.
constexpr qsizetype RowsMeasuredAtOnce = 16;

// The row or column at a coordinate, as QTextDocumentLayoutPrivate::hitTest finds a table's in
// Qt 6.4 (std::lower_bound, then one back): the one whose start is the last below the coordinate,
// so that a point on a boundary belongs to the row or column before it.
template<typename Starts>
size_t indexAt(const Starts &starts, qreal coordinate)
{
    const auto found = std::lower_bound(starts.begin(), starts.end(), coordinate);
    if (found == starts.end())
        return starts.size() - 1;
    return found == starts.begin() ? 0 : size_t(found - starts.begin()) - 1;
}

// As isEmptyBlockBeforeTable, for the formats this layout is given.
bool emptyBeforeTable(const QTextFrame::iterator &it)
{
    if (it.currentFrame() || it.currentBlock().length() != 1)
        return false;
    QTextFrame::iterator next = it;
    ++next;
    return !next.atEnd() && qobject_cast<QTextTable *>(next.currentFrame());
}

} // namespace

// What a cell's contents need across: their widest word and their widest line unwrapped.
struct DocumentLayout::Extents
{
    qreal minimum = 0;
    qreal maximum = -1;

    void add(qreal narrowest, qreal widest)
    {
        minimum = qMax(minimum, narrowest);
        if (widest > 0)
            maximum = qMax(maximum, widest);
    }
};

QTextFrame *DocumentLayout::frameOf(const QTextBlock &block) const
{
    // Most documents hold no table, and a paragraph's position is a look-up in the block map:
    // for every paragraph an edit or a load goes over, a tenth of the time.
    QTextFrame *root = document()->rootFrame();
    if (root->childFrames().isEmpty())
        return root;
    return document()->frameAt(block.position());
}

QTextFrame *DocumentLayout::outerTable(const QTextBlock &block) const
{
    QTextFrame *root = document()->rootFrame();
    QTextFrame *frame = frameOf(block);
    if (frame == root)
        return nullptr;
    while (frame->parentFrame() && frame->parentFrame() != root)
        frame = frame->parentFrame();
    return frame;
}

// The table that ends just before the paragraph, in the paragraph's own frame.
QTextFrame *DocumentLayout::tableBefore(const QTextBlock &block) const
{
    const QTextBlock previous = block.previous();
    if (!previous.isValid())
        return nullptr;
    QTextFrame *own = frameOf(block);
    QTextFrame *frame = frameOf(previous);
    while (frame && frame != own && frame->parentFrame() != own)
        frame = frame->parentFrame();
    if (!frame || frame == own || frame->lastPosition() != block.position() - 1)
        return nullptr;
    return frame;
}

// An empty paragraph just before a table in its frame.
bool DocumentLayout::precedesTable(const QTextBlock &block) const
{
    const QTextBlock next = block.next();
    if (block.length() != 1 || !next.isValid())
        return false;
    QTextFrame *own = frameOf(block);
    QTextFrame *frame = frameOf(next);
    if (frame == own)
        return false;
    while (frame && frame->parentFrame() != own)
        frame = frame->parentFrame();
    return frame && frame->firstPosition() == next.position();
}

// Lays a frame's paragraphs and tables out one under the other from `origin`, `width` wide, as
// QTextDocumentLayoutPrivate::layoutFlow does in a table cell for layoutCell, and gives the height
// they take. With extents, the layout is only to find how wide the contents are.
qreal DocumentLayout::layOutFlow(QTextFrame::iterator it,
                                 const QPointF &origin,
                                 qreal width,
                                 Extents *extents) const
{
    qreal y = 0;
    QTextBlockFormat previous;
    bool hasPrevious = false;
    // The table just laid out: an empty paragraph after it stands beside its last row.
    QRectF tableBefore;
    for (; !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame()) {
            const TableGeometry &table = layOutTable(frame, origin + QPointF(0, y), width, extents);
            tableBefore = QRectF(table.origin, table.size);
            y += table.size.height();
            hasPrevious = false;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const QTextBlockFormat format = block.blockFormat();
        if (hasPrevious) {
            const qreal gap = qMax(format.topMargin(), previous.bottomMargin());
            if (gap > 0)
                y += gap * scale();
        }
        const Lines lines = layOutLines(block, width);
        QTextLayout *layout = block.layout();
        if (extents) {
            qreal margins = format.leftMargin() + format.rightMargin();
            margins += format.indent() * scale() * document()->indentWidth();
            extents->add(std::ceil(layout->minimumWidth()) + margins,
                         std::ceil(layout->maximumWidth()) + margins);
        }
        if (tableBefore.isValid() && block.length() == 1) {
            layout->setPosition(tableBefore.bottomRight() - QPointF(0, lines.height));
        } else {
            layout->setPosition(origin + QPointF(0, y));
            if (!emptyBeforeTable(it))
                y += lines.height;
        }
        previous = format;
        hasPrevious = true;
        tableBefore = QRectF();
    }
    return y;
}

namespace {

// Half the widest outer side of the outer cells, in whole pixels, as layoutTable finds them where
// borders collapse (findWidestOutermostBorder).
QMarginsF outerBordersOf(const TableGeometry &geometry)
{
    const QTextTable *table = geometry.table;
    const int rows = table->rows();
    const int columns = table->columns();
    // In the order of Edge.
    qreal widest[4] = {0, 0, 0, 0};
    const auto take = [&](int row, int column, Edge edge) {
        widest[int(edge)] = std::max(widest[int(edge)],
                                     cellEdge(geometry, table->cellAt(row, column), edge).width);
    };
    if (geometry.statedBorders) {
        for (int column = 0; column < columns; ++column) {
            take(0, column, Edge::Top);
            take(rows - 1, column, Edge::Bottom);
        }
        for (int row = 0; row < rows; ++row) {
            take(row, 0, Edge::Left);
            take(row, columns - 1, Edge::Right);
        }
    } else {
        std::fill(std::begin(widest), std::end(widest), geometry.grid);
    }
    // QFixed::fromReal truncates here, as for the halves in the cells' padding.
    const auto half = [&](Edge edge) {
        return qreal(fixedRound(Fixed(geometry.scale * widest[int(edge)] / 2 * FixedOne)))
               / FixedOne;
    };
    return {half(Edge::Left), half(Edge::Top), half(Edge::Right), half(Edge::Bottom)};
}

// The table's border, the cells' borders, the grid and the padding, from its format, as at the
// start of QTextDocumentLayoutPrivate::layoutTable.
TableGeometry framedTable(QTextTable *table,
                          const QPointF &origin,
                          qreal available,
                          qreal scaling,
                          const TableFormats &formats)
{
    const QTextTableFormat format = table->format();
    const bool collapsed = format.borderCollapse();
    TableGeometry geometry;
    geometry.table = table;
    geometry.origin = origin;
    geometry.format = format;
    geometry.available = available;
    geometry.border = qRound(format.border() * scaling);
    geometry.cellBorder = collapsed ? 0 : geometry.border;
    // Collapsed borders leave a grid of one-pixel lines between the cells.
    geometry.grid = collapsed && format.border() >= 1 ? 1 : 0;
    geometry.padding = format.cellPadding() * scaling + geometry.grid / 2;
    geometry.scale = scaling;
    geometry.statedBorders = collapsed && formats.statedBorders;
    geometry.spansRows = formats.spansRows;
    const qreal border = geometry.border;
    geometry.outerBorders = QMarginsF(border, border, border, border);
    if (collapsed)
        geometry.outerBorders = outerBordersOf(geometry);
    return geometry;
}

// The room the table keeps at its edges (its left margin, its border and the spacing) and
// between two cells (their borders and the spacing).
struct TableRoom
{
    qreal spacing = 0;
    qreal leftMargin = 0;
    QMarginsF edges;
    qreal between = 0;
};

TableRoom roomOf(const TableGeometry &geometry, qreal scaling)
{
    const qreal spacing
        = geometry.format.borderCollapse() ? 0 : qRound(geometry.format.cellSpacing() * scaling);
    // As layoutFrame takes a frame's margin, in whole pixels.
    const qreal leftMargin
        = qreal(fixedRound(fixedFrom(geometry.format.leftMargin() * scaling))) / FixedOne;
    const qreal inside = geometry.border + spacing;
    const QMarginsF &outer = geometry.outerBorders;
    return {spacing,
            leftMargin,
            QMarginsF(leftMargin + outer.left() + inside,
                      outer.top() + inside,
                      outer.right() + inside,
                      outer.bottom() + inside),
            2 * geometry.cellBorder + spacing};
}

// What the columns have across in the table's width, borders and spacing taken off: layoutTable's
// remainingWidth.
qreal columnSpace(const TableGeometry &geometry,
                  const TableRoom &room,
                  size_t columns,
                  qreal scaling)
{
    const QTextLength tableWidth = geometry.format.width();
    const qreal frameWidth = tableWidth.type() == QTextLength::FixedLength
                                 ? tableWidth.rawValue() * scaling
                                 : tableWidth.value(geometry.available);
    const QMarginsF &outer = geometry.outerBorders;
    const qreal collapsedEdges
        = geometry.format.borderCollapse() ? outer.left() + outer.right() : 0;
    return frameWidth - room.leftMargin - 2 * geometry.border
           - qreal(columns) * 2 * geometry.cellBorder - qreal(columns + 1) * room.spacing
           - collapsedEdges;
}

void placeColumns(TableGeometry &geometry, const std::vector<qreal> &widths, const TableRoom &room)
{
    geometry.columnWidths = widths;
    geometry.columnLefts.resize(widths.size());
    qreal x = room.edges.left();
    for (size_t column = 0; column < widths.size(); ++column) {
        geometry.columnLefts[column] = x;
        x += widths[column] + room.between;
    }
    geometry.size.setWidth(geometry.columnLefts.back() + geometry.columnWidths.back()
                           + room.edges.right());
}

// How far right of the flow's start the table's alignment puts it, as
// QTextDocumentLayoutPrivate::layoutFlow aligns a table in its fixed point, where the flow from
// `left` has room for it.
qreal alignedShift(const TableGeometry &geometry, qreal left)
{
    const Qt::Alignment alignment = geometry.format.alignment();
    const Fixed width = fixedFrom(geometry.size.width());
    const Fixed right = fixedFrom(left) + fixedFrom(geometry.available);
    if (fixedFrom(geometry.available) <= width)
        return 0;
    if (alignment & Qt::AlignRight)
        return qreal(right - width) / FixedOne;
    if (alignment & Qt::AlignHCenter)
        return qreal((right - width) / 2) / FixedOne;
    return 0;
}

// What the columns' cells need, counted as the end of QTextDocumentLayoutPrivate::layoutTable
// counts them: without the last border where borders collapse, and without the columns nothing
// bounds.
void setNeededWidths(TableGeometry &geometry, const ColumnWidths &widths, qreal between)
{
    const auto across = [&](const std::vector<qreal> &needed) {
        qreal total
            = geometry.columnLefts.front() + geometry.outerBorders.right() - geometry.border;
        for (const qreal width : needed) {
            if (width >= 0)
                total += width + between;
        }
        return total;
    };
    geometry.minimumWidth = across(widths.minimum);
    geometry.maximumWidth = across(widths.maximum);
}

} // namespace

// Lays the table out with its top-left corner at `origin` in `available` pixels across, as
// QTextDocumentLayoutPrivate::layoutTable in Qt 6.4 does for the properties placeableFrame admits
// (the table's margins as layoutFrame sets them: none).
const TableGeometry &DocumentLayout::layOutTable(QTextFrame *frame,
                                                 const QPointF &origin,
                                                 qreal available,
                                                 Extents *extents) const
{
    auto *table = qobject_cast<QTextTable *>(frame);
    if (!table)
        return *m_cache.tables.insert(frame, TableGeometry{});
    const qreal scaling = scale();
    m_tableFormats.update(*document());
    TableGeometry geometry = framedTable(table, origin, available, scaling, m_tableFormats);
    const TableRoom room = roomOf(geometry, scaling);
    const auto columns = size_t(std::max(1, table->columns()));

    QList<QTextLength> constraints = geometry.format.columnWidthConstraints();
    constraints.resize(qsizetype(columns));
    // A cell spanning rows gives its last row what it needs beyond the rows above: rows that
    // depend on each other are laid out together.
    geometry.rowsApart = !geometry.spansRows
                         && std::all_of(constraints.begin(), constraints.end(), [](const auto &c) {
                                return c.type() == QTextLength::FixedLength;
                            });
    const std::vector<CellExtent> needs
        = geometry.rowsApart && !extents ? std::vector<CellExtent>() : cellNeeds(geometry);
    const bool growFree = geometry.format.width().type() != QTextLength::VariableLength;
    const ColumnWidths widths = columnWidths(
        constraints, needs, columnSpace(geometry, room, columns, scaling), growFree, scaling);
    placeColumns(geometry, widths.widths, room);
    // Aligned by its width, before its rows are put in place.
    const bool outer = frame->parentFrame() == document()->rootFrame();
    geometry.shift = alignedShift(geometry, outer ? document()->documentMargin() : 0);
    geometry.origin.rx() += geometry.shift;

    // A table of the document's own flow whose rows stand apart is laid out as far as a few
    // screens go; the rows below keep an estimate until they are shown or measured at idle time.
    const bool inParts = geometry.rowsApart && !extents && outer;
    layOutRowsDown(geometry, room.edges.top(), room.edges.bottom(), room.between, inParts);
    if (geometry.rowsMeasured < geometry.rowTops.size())
        m_cache.measureFrom(frame->firstPosition());

    if (extents) {
        setNeededWidths(geometry, widths, room.between);
        extents->add(geometry.minimumWidth, geometry.maximumWidth);
    }
    return *m_cache.tables.insert(frame, geometry);
}

// What each cell's contents need across, column by column, each column's cells from the top.
std::vector<CellExtent> DocumentLayout::cellNeeds(const TableGeometry &geometry) const
{
    QTextTable *table = geometry.table;
    const auto rows = size_t(std::max(1, table->rows()));
    const auto columns = size_t(std::max(1, table->columns()));
    std::vector<CellExtent> needs;
    for (size_t column = 0; column < columns; ++column) {
        for (size_t row = 0; row < rows; ++row) {
            const QTextTableCell cell = table->cellAt(int(row), int(column));
            if (!cell.isValid() || size_t(cell.column()) != column || size_t(cell.row()) != row)
                continue;
            Extents cellExtents;
            layOutFlow(cell.begin(), QPointF(), ExtentsWidth, &cellExtents);
            const QMarginsF margins = geometry.cellPadding(cell);
            const qreal padding = margins.left() + margins.right();
            needs.push_back({int(column),
                             cell.columnSpan(),
                             cellExtents.minimum + padding,
                             cellExtents.maximum < 0 ? -1 : cellExtents.maximum + padding});
        }
    }
    return needs;
}

// Lays the rows out one under the other from the table's top, or estimates those more than a few
// screens down when the table is laid out in parts, and gives the table its size.
void DocumentLayout::layOutRowsDown(
    TableGeometry &geometry, qreal top, qreal bottom, qreal between, bool inParts) const
{
    const qsizetype rows = std::max(1, geometry.table->rows());
    geometry.rowTops.fill(top, rows);
    geometry.rowHeights.fill(0, rows);
    geometry.rowPlacedAt.resize(rows);
    geometry.exactRows.fill(false, rows);
    // What each column's cell spanning rows still needs below the rows laid out.
    std::vector<qreal> spanning(geometry.spansRows ? geometry.columnLefts.size() : 0, 0);
    for (qsizetype row = 0; row < rows; ++row) {
        if (row > 0)
            geometry.rowTops[row]
                = geometry.rowTops[row - 1] + geometry.rowHeights[row - 1] + between;
        if (inParts && geometry.rowTops[row] > 2 * ScreenHeight) {
            geometry.rowHeights[row] = estimatedRowHeight(geometry, row);
        } else {
            geometry.rowHeights[row] = layOutRow(geometry, row, &spanning);
            geometry.rowsMeasured = row + 1;
        }
        for (qreal &needed : spanning)
            needed = qMax(needed - geometry.rowHeights[row] - between, 0.0);
    }
    if (geometry.spansRows)
        alignSpanningCells(geometry);
    geometry.size.setHeight(geometry.rowTops.back() + geometry.rowHeights.back() + bottom);
}

namespace {

// A row's height where the file states one (Qt's layout knows none): at least so high, or exactly
// so high, in whole pixels.
qreal statedHeight(qreal needed, const std::optional<rtf::TableRow> &row, qreal scale)
{
    if (!row || row->heightTwips == 0)
        return needed;
    const qreal stated = pixelRound(std::abs(row->heightTwips) / rtf::twipsPerPixel * scale);
    return row->heightTwips < 0 ? stated : qMax(needed, stated);
}

} // namespace

// Lays out the cells that start in the row, where the row is now, and gives the row's height, as
// the loop over the rows in QTextDocumentLayoutPrivate::layoutTable does without page breaks.
qreal DocumentLayout::layOutRow(TableGeometry &geometry,
                                qsizetype row,
                                std::vector<qreal> *spanning) const
{
    QTextTable *table = geometry.table;
    const size_t columns = geometry.columnLefts.size();
    const QPointF at = geometry.origin + QPointF(0, geometry.rowTops[row]);
    geometry.rowPlacedAt[row] = at;
    qreal height = 0;
    struct Aligned
    {
        QTextTableCell cell;
        QMarginsF padding;
        QPointF content;
        qreal width = 0;
        qreal contents = 0;
    };
    std::vector<Aligned> aligned;
    std::optional<rtf::TableRow> stated;
    for (size_t column = 0; column < columns; ++column) {
        const QTextTableCell cell = table->cellAt(int(row), int(column));
        if (!cell.isValid() || size_t(cell.column()) != column)
            continue;
        if (cell.row() != row) {
            if (spanning && !spanning->empty() && cell.row() + cell.rowSpan() - 1 == row)
                height = qMax(height, (*spanning)[column]);
            continue;
        }
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        if (!stated)
            stated = rtf::tableRowOf(format);
        const QMarginsF padding = geometry.cellPadding(cell, format);
        const qreal width = geometry.contentWidth(cell, padding);
        const QPointF content
            = at + QPointF(geometry.columnLefts[column] + padding.left(), padding.top());
        const qreal contents = layOutFlow(cell.begin(), content, width, nullptr);
        const qreal needed = pixelRound(contents + padding.top() + padding.bottom());
        if (cell.rowSpan() > 1) {
            if (spanning && !spanning->empty())
                (*spanning)[column] = needed;
            continue;
        }
        height = qMax(height, needed);
        const auto alignment = format.verticalAlignment();
        if (alignment == QTextCharFormat::AlignMiddle || alignment == QTextCharFormat::AlignBottom)
            aligned.push_back({cell, padding, content, width, contents});
    }
    height = statedHeight(height, stated, geometry.scale);
    geometry.exactRows[row] = stated && stated->heightTwips < 0;
    // Cells aligned to the middle or the bottom are moved down within the row's height, as
    // QTextDocumentLayoutPrivate::layoutTable offsets them, in its fixed point: up a little where
    // the halves of the borders round the row's height below what the cell needs.
    for (const Aligned &cell : aligned)
        alignCell(cell.cell, cell.padding, cell.content, cell.width, cell.contents, height);
    return height;
}

// Moves a cell aligned to the middle or the bottom down within the height of its rows.
void DocumentLayout::alignCell(const QTextTableCell &cell,
                               const QMarginsF &padding,
                               const QPointF &content,
                               qreal width,
                               qreal contents,
                               qreal height) const
{
    const Fixed room = fixedFrom(height - padding.top() - padding.bottom()) - fixedFrom(contents);
    const Fixed offset
        = cell.format().verticalAlignment() == QTextCharFormat::AlignMiddle ? room / 2 : room;
    if (offset != 0)
        layOutFlow(cell.begin(), content + QPointF(0, qreal(offset) / FixedOne), width, nullptr);
}

// Cells spanning rows aligned to the middle or the bottom, once the rows they span are laid out.
void DocumentLayout::alignSpanningCells(TableGeometry &geometry) const
{
    QTextTable *table = geometry.table;
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            const auto alignment = cell.format().verticalAlignment();
            if (cell.row() != row || cell.column() != column || cell.rowSpan() <= 1
                || (alignment != QTextCharFormat::AlignMiddle
                    && alignment != QTextCharFormat::AlignBottom))
                continue;
            const QMarginsF padding = geometry.cellPadding(cell);
            const qreal width = geometry.contentWidth(cell, padding);
            const QPointF content = geometry.origin
                                    + QPointF(geometry.columnLefts[size_t(column)] + padding.left(),
                                              geometry.rowTops[row] + padding.top());
            const qreal contents = layOutFlow(cell.begin(), content, width, nullptr);
            alignCell(cell, padding, content, width, contents, geometry.cellBox(cell).height());
        }
    }
}

// A row not laid out yet: its cells' text in average characters over their width, in lines of the
// document's font.
qreal DocumentLayout::estimatedRowHeight(const TableGeometry &geometry, qsizetype row) const
{
    QTextTable *table = geometry.table;
    const qreal charactersPerPixel = m_estimatedLineLength / qMax(1.0, lineWidthLimit());
    qreal height = 0;
    std::optional<rtf::TableRow> stated;
    for (size_t column = 0; column < geometry.columnLefts.size(); ++column) {
        const QTextTableCell cell = table->cellAt(int(row), int(column));
        if (!cell.isValid() || size_t(cell.column()) != column)
            continue;
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        if (!stated)
            stated = rtf::tableRowOf(format);
        const QMarginsF padding = geometry.cellPadding(cell, format);
        const qreal perLine = qMax(1.0, geometry.contentWidth(cell, padding) * charactersPerPixel);
        const qreal lines
            = qMax(1.0, std::ceil(qreal(cell.lastPosition() - cell.firstPosition()) / perLine));
        height = qMax(height, lines * m_estimatedLineHeight + padding.top() + padding.bottom());
    }
    return statedHeight(
        pixelRound(height > 0 ? height : m_estimatedLineHeight + 2 * geometry.padding),
        stated,
        geometry.scale);
}

// Lays out rows first to last where the rows above them end, moves the rows below by what their
// height changed, and keeps the table's height in the block map, on its first paragraph.
void DocumentLayout::layOutRows(QTextFrame *frame, qsizetype first, qsizetype last) const
{
    const auto found = m_cache.tables.find(frame);
    if (found == m_cache.tables.end() || !found->table)
        return;
    // Taken out, as the tables in the cells are laid out into the same hash.
    TableGeometry geometry = std::move(*found);
    QTextBlock start = document()->findBlock(frame->firstPosition());
    geometry.origin = QPointF(document()->documentMargin() + geometry.shift, top(start));
    last = qMin(last, geometry.rowTops.size() - 1);
    const qreal changedFrom = geometry.origin.y() + geometry.rowTops[first];
    qreal grown = 0;
    for (qsizetype row = first; row <= last; ++row) {
        geometry.rowTops[row] += grown;
        const qreal height = layOutRow(geometry, row);
        grown += height - geometry.rowHeights[row];
        geometry.rowHeights[row] = height;
    }
    geometry.rowsMeasured = qMax(geometry.rowsMeasured, last + 1);
    if (grown != 0) {
        for (qsizetype row = last + 1; row < geometry.rowTops.size(); ++row)
            geometry.rowTops[row] += grown;
        geometry.size.rheight() += grown;
    }
    const ParagraphHeight height = ParagraphHeight::measured(toUnits(geometry.size.height()));
    m_cache.tables.insert(frame, std::move(geometry));
    if (m_cache.height(start) == height)
        return;
    m_cache.setHeight(start, height);
    refreshExtent(start);
    m_cache.heightsChangedFrom(changedFrom);
}

// Lays out the rows down to lastRow that only have an estimate. Rows are laid out in order, so
// that measuring never moves a row that is shown: every row above it is measured already.
void DocumentLayout::measureRows(QTextFrame *frame, qsizetype lastRow) const
{
    const auto found = m_cache.tables.constFind(frame);
    if (found != m_cache.tables.constEnd() && found->table && lastRow >= found->rowsMeasured)
        layOutRows(frame, found->rowsMeasured, lastRow);
}

// Measures rows of the table until the step's time is up; true once it has none left.
bool DocumentLayout::measureTableAtIdle(QTextFrame *table, const QElapsedTimer &clock) const
{
    if (m_cache.height(document()->findBlock(table->firstPosition())).isEstimated())
        layOutOuterTable(table);
    for (auto found = m_cache.tables.constFind(table);
         found != m_cache.tables.constEnd() && found->table
         && found->rowsMeasured < found->rowTops.size();
         found = m_cache.tables.constFind(table)) {
        if (clock.elapsed() >= MeasureStepMs)
            return false;
        measureRows(table, found->rowsMeasured + RowsMeasuredAtOnce - 1);
    }
    return true;
}

// Lays a table of the document's own flow out at its place, and keeps its height on its first
// paragraph in the block map and none on the others.
void DocumentLayout::layOutOuterTable(QTextFrame *table) const
{
    QTextDocument *doc = document();
    const QTextBlock first = doc->findBlock(table->firstPosition());
    const QTextBlock after = doc->findBlock(table->lastPosition() + 1);
    const QTextBlock last = doc->lastBlock();
    // The table's extent in the block map, from its first paragraph to the one after it.
    const auto tableExtent = [&] {
        const int end = LayoutCache::extentAbove(last) + LayoutCache::extent(last);
        return (after.isValid() ? LayoutCache::extentAbove(after) : end)
               - LayoutCache::extentAbove(first);
    };
    const int extentBefore = tableExtent();
    const QPointF origin(doc->documentMargin(), top(first));
    const TableGeometry &geometry = layOutTable(table, origin, lineWidthLimit(), nullptr);
    const qreal height = geometry.size.height();
    m_cache.widest = qMax(m_cache.widest, geometry.size.width());
    for (QTextBlock block = first; block.isValid() && block.position() <= table->lastPosition();
         block = block.next()) {
        m_cache.setHeight(block, ParagraphHeight::measured(block == first ? toUnits(height) : 0));
        refreshExtent(block);
    }
    if (after.isValid())
        refreshExtent(after);
    if (tableExtent() != extentBefore)
        m_cache.heightsChangedFrom(origin.y());
}

// An edit within rows of a table whose columns take no width from their contents lays out those
// rows and moves the rows below by what their height changed; any other edit, or one that adds
// or removes rows or columns, lays the table out whole.
void DocumentLayout::layOutTableEdit(QTextFrame *frame, int from, int to) const
{
    auto *table = qobject_cast<QTextTable *>(frame);
    const auto found = m_cache.tables.find(frame);
    const QTextBlock first = document()->findBlock(frame->firstPosition());
    const bool rowsAlone
        = table && found != m_cache.tables.end() && found->table == table && found->rowsApart
          && m_cache.height(first).isMeasured() && found->rowTops.size() == table->rows()
          && found->columnLefts.size() == size_t(table->columns())
          && found->available == lineWidthLimit() && found->format == table->format();
    const auto cellAt = [&](int position) {
        return table->cellAt(std::clamp(position, frame->firstPosition(), frame->lastPosition()));
    };
    const QTextTableCell top = rowsAlone ? cellAt(from) : QTextTableCell();
    const QTextTableCell bottom = rowsAlone ? cellAt(to) : QTextTableCell();
    if (!top.isValid() || !bottom.isValid()) {
        layOutOuterTable(frame);
        return;
    }
    layOutRows(frame, qMin(qsizetype(top.row()), found->rowsMeasured), bottom.row());
    // Paragraphs the edit made in the cells take no room of their own, as the others.
    for (QTextBlock block = document()->findBlock(top.firstPosition());
         block.isValid() && block.position() <= bottom.lastPosition();
         block = block.next()) {
        if (block != first && m_cache.height(block) != ParagraphHeight::measured(0)) {
            m_cache.setHeight(block, ParagraphHeight::measured(0));
            refreshExtent(block);
        }
    }
}

// The table laid out, at the top of its first paragraph now; its rows follow when they are
// placed.
const TableGeometry &DocumentLayout::placeTable(QTextFrame *table) const
{
    const QTextBlock first = document()->findBlock(table->firstPosition());
    auto found = m_cache.tables.find(table);
    if (found == m_cache.tables.end() || !found->table || m_cache.height(first).isEstimated()
        || first.layout()->lineCount() == 0) {
        layOutOuterTable(table);
        found = m_cache.tables.find(table);
    }
    found->origin = QPointF(document()->documentMargin() + found->shift, top(first));
    return *found;
}

// Puts the row's paragraphs, and the tables in its cells, where the row is now.
void DocumentLayout::placeRow(QTextFrame *frame, qsizetype row) const
{
    auto found = m_cache.tables.find(frame);
    if (found == m_cache.tables.end() || !found->table || row < 0
        || row >= found->rowPlacedAt.size())
        return;
    if (row >= found->rowsMeasured) {
        measureRows(frame, row);
        found = m_cache.tables.find(frame);
    }
    const QPointF at = found->origin + QPointF(0, found->rowTops[row]);
    const QPointF offset = at - found->rowPlacedAt[row];
    if (offset.isNull())
        return;
    found->rowPlacedAt[row] = at;
    QTextTable *table = found->table;
    // The cells that start in the row; those spanning down into it from above move with theirs.
    int start = -1;
    int end = -1;
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(int(row), column);
        if (cell.row() != row || cell.column() != column)
            continue;
        if (start < 0)
            start = cell.firstPosition();
        end = cell.lastPosition();
    }
    if (start < 0)
        return;
    QTextFrame *shifted = nullptr;
    for (QTextBlock block = document()->findBlock(start);
         block.isValid() && block.position() <= end;
         block = block.next()) {
        QTextLayout *layout = block.layout();
        layout->setPosition(layout->position() + offset);
        QTextFrame *inner = frameOf(block);
        while (inner && inner != frame && inner->parentFrame() != frame)
            inner = inner->parentFrame();
        if (inner && inner != frame && inner != shifted) {
            shiftTable(inner, offset);
            shifted = inner;
        }
    }
}

void DocumentLayout::placeRowAt(QTextFrame *frame, int position) const
{
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        if (const QTextTableCell cell = table->cellAt(position); cell.isValid())
            placeRow(frame, cell.row());
    }
}

// Moves a table in a cell with the row that holds it, and the tables in it; the row moves their
// paragraphs.
void DocumentLayout::shiftTable(QTextFrame *frame, const QPointF &offset) const
{
    if (auto found = m_cache.tables.find(frame); found != m_cache.tables.end()) {
        found->origin += offset;
        for (QPointF &at : found->rowPlacedAt)
            at += offset;
    }
    for (QTextFrame *child : frame->childFrames())
        shiftTable(child, offset);
}

// An empty paragraph just after a table stands beside its last row, as
// QTextDocumentLayoutPrivate::layoutFlow puts it (isEmptyBlockAfterTable).
void DocumentLayout::placeAfterTable(const QTextBlock &block, QTextFrame *table) const
{
    const TableGeometry &geometry = placeTable(table);
    const ParagraphHeight own = m_cache.height(block);
    const qreal height = own.isMeasured() ? own.pixels() : 0;
    block.layout()->setPosition(QRectF(geometry.origin, geometry.size).bottomRight()
                                - QPointF(0, height));
}

// As QTextDocumentLayoutPrivate::hitTest over a frame's iterator in Qt 6.4.
DocumentLayout::Hit DocumentLayout::hitFlow(QTextFrame::iterator it,
                                            Hit hit,
                                            const QPointF &point,
                                            int *position,
                                            Qt::HitTestAccuracy accuracy) const
{
    for (; !it.atEnd(); ++it) {
        int found = -1;
        const Hit itemHit = it.currentFrame()
                                ? hitTable(it.currentFrame(), point, &found, accuracy)
                                : hitBlock(it.currentBlock(), point, &found, accuracy);
        if (itemHit == Hit::Inside || itemHit == Hit::Exact) {
            if (emptyBeforeTable(it))
                continue;
            *position = found;
            return itemHit;
        }
        // A table before the point's position takes it even where it starts just there.
        const bool before = it.currentFrame() ? found <= *position : found < *position;
        if ((itemHit == Hit::Before && before) || (itemHit == Hit::After && found > *position)) {
            *position = found;
            hit = itemHit;
        }
    }
    return hit;
}

// As QTextDocumentLayoutPrivate::hitTest for a block.
DocumentLayout::Hit DocumentLayout::hitBlock(const QTextBlock &block,
                                             const QPointF &point,
                                             int *position,
                                             Qt::HitTestAccuracy accuracy) const
{
    const QTextLayout *layout = block.layout();
    const QRectF text = layout->boundingRect().translated(layout->position());
    *position = block.position();
    if (point.y() < text.top() - block.blockFormat().topMargin())
        return Hit::Before;
    if (point.y() > text.bottom()) {
        *position += block.length() - 1;
        return Hit::After;
    }
    bool exact = false;
    *position += lineOffsetAt(*layout, point - layout->position(), accuracy, &exact);
    return exact ? Hit::Exact : Hit::Inside;
}

// As QTextDocumentLayoutPrivate::hitTest for a table, measuring the rows it looks at first.
DocumentLayout::Hit DocumentLayout::hitTable(QTextFrame *frame,
                                             const QPointF &point,
                                             int *position,
                                             Qt::HitTestAccuracy accuracy) const
{
    auto found = m_cache.tables.constFind(frame);
    while (found != m_cache.tables.constEnd() && found->table
           && found->rowsMeasured < found->rowTops.size()) {
        const auto row = qsizetype(indexAt(found->rowTops, point.y() - found->origin.y()));
        if (row < found->rowsMeasured)
            break;
        measureRows(frame, row);
        found = m_cache.tables.constFind(frame);
    }
    if (found == m_cache.tables.constEnd() || !found->table) {
        *position = frame->firstPosition() - 1;
        return Hit::Before;
    }
    const TableGeometry &geometry = *found;
    const QPointF relative = point - geometry.origin;
    if (relative.y() < 0 || relative.x() < 0) {
        *position = frame->firstPosition() - 1;
        return Hit::Before;
    }
    if (relative.y() > geometry.size.height() || relative.x() > geometry.size.width()) {
        *position = frame->lastPosition() + 1;
        return Hit::After;
    }
    const auto row = qsizetype(indexAt(geometry.rowTops, relative.y()));
    const QTextTableCell cell
        = geometry.table->cellAt(int(row), int(indexAt(geometry.columnLefts, relative.x())));
    if (!cell.isValid()) {
        *position = frame->firstPosition() - 1;
        return Hit::Before;
    }
    placeRow(frame, cell.row());
    *position = cell.firstPosition();
    const Hit hit = hitFlow(cell.begin(), Hit::Inside, point, position, accuracy);
    if (hit == Hit::Exact)
        return hit;
    // Below the cell's contents: its end.
    if (hit == Hit::After)
        *position = cell.lastPosition();
    return Hit::Inside;
}

// Beside or below a table, the paragraphs after it may still take the point: the empty one
// beside its last row, or the next one by the space above it.
int DocumentLayout::hitAfterTable(QTextFrame *table,
                                  const QPointF &point,
                                  int position,
                                  Qt::HitTestAccuracy accuracy) const
{
    Hit hit = Hit::Before;
    for (QTextBlock block = document()->findBlock(table->lastPosition() + 1);
         block.isValid() && !outerTable(block);
         block = block.next()) {
        place(block);
        int found = 0;
        const Hit blockHit = hitBlock(block, point, &found, accuracy);
        if (blockHit == Hit::Before)
            break;
        position = qMax(position, found);
        hit = blockHit;
        if (blockHit != Hit::After)
            break;
    }
    if (accuracy == Qt::ExactHit && hit != Hit::Exact)
        return -1;
    return std::clamp(position, 0, document()->characterCount() - 1);
}

// As QTextDocumentLayoutPrivate::drawFlow: the empty paragraph after a table is drawn without
// selections (isEmptyBlockAfterTable).
void DocumentLayout::drawFlow(QPainter *painter,
                              const PaintContext &context,
                              QTextFrame::iterator it,
                              const QRectF &clip) const
{
    bool afterTable = false;
    for (; !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame()) {
            drawTable(painter, context, frame, clip);
            afterTable = true;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        // The empty paragraph beside a table's last row shows the caret but no selection.
        if (afterTable && block.length() == 1) {
            PaintContext caretOnly = context;
            caretOnly.selections.clear();
            drawBlock(painter, caretOnly, block, clip);
        } else {
            drawBlock(painter, context, block, clip);
        }
        afterTable = false;
    }
}

namespace {

// Whether a line of the cell's own paragraphs reaches beyond its box. Only such a cell's painting
// is cut at its edge: QTextDocumentLayoutPrivate::drawTableCell cuts none, and draws a selection
// over the border beside the text.
bool reachesBeyond(QTextFrame::iterator it, const QRectF &box)
{
    for (; !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid())
            continue;
        const QTextLayout *layout = block.layout();
        const qreal left = layout->position().x();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (left + line.x() < box.left()
                || left + line.x() + line.naturalTextWidth() > box.right())
                return true;
        }
    }
    return false;
}

// The cells a selection of cells covers, if it is one in the table.
struct CellRange
{
    int firstRow = -1;
    int rows = 0;
    int firstColumn = 0;
    int columns = 0;

    bool holds(int row, int column) const
    {
        return row >= firstRow && row < firstRow + rows && column >= firstColumn
               && column < firstColumn + columns;
    }
};

std::vector<CellRange> cellRanges(const QAbstractTextDocumentLayout::PaintContext &context,
                                  const QTextTable *table)
{
    std::vector<CellRange> ranges(size_t(context.selections.size()));
    for (qsizetype i = 0; i < context.selections.size(); ++i) {
        const QTextCursor &cursor = context.selections[i].cursor;
        CellRange &range = ranges[size_t(i)];
        if (cursor.hasComplexSelection() && cursor.currentTable() == table)
            cursor.selectedTableCells(
                &range.firstRow, &range.rows, &range.firstColumn, &range.columns);
    }
    return ranges;
}

// The selections within a cell, as adjustContextSelectionsForCell makes them: inside a selection
// of cells, the cell's text whole or none of it; and no selection takes the full width.
QAbstractTextDocumentLayout::PaintContext
cellContext(const QAbstractTextDocumentLayout::PaintContext &context,
            const std::vector<CellRange> &ranges,
            const QTextTableCell &cell)
{
    QAbstractTextDocumentLayout::PaintContext inCell = context;
    for (qsizetype i = 0; i < inCell.selections.size(); ++i) {
        QAbstractTextDocumentLayout::Selection &selection = inCell.selections[i];
        const CellRange &range = ranges[size_t(i)];
        if (range.firstRow >= 0) {
            if (range.holds(cell.row(), cell.column())) {
                const int first = cell.firstPosition();
                const int last = qMax(cell.lastPosition(), first + 1);
                selection.cursor.setPosition(first);
                selection.cursor.setPosition(last, QTextCursor::KeepAnchor);
            } else {
                selection.cursor.clearSelection();
            }
        }
        selection.format.clearProperty(QTextFormat::FullWidthSelection);
    }
    return inCell;
}

} // namespace

// The rows from firstRow to before endRow that the clip shows, measured. False when the table
// is not laid out.
bool DocumentLayout::rowsInClip(QTextFrame *frame,
                                const QRectF &clip,
                                qsizetype *firstRow,
                                qsizetype *endRow) const
{
    // Measuring the rows can bring more rows into the clip.
    for (;;) {
        const auto found = m_cache.tables.constFind(frame);
        if (found == m_cache.tables.constEnd() || !found->table)
            return false;
        *firstRow = qsizetype(indexAt(found->rowTops, clip.top() - found->origin.y()));
        *endRow = *firstRow;
        while (*endRow < found->rowTops.size()
               && found->origin.y() + found->rowTops[*endRow] <= clip.bottom())
            ++*endRow;
        if (*endRow <= found->rowsMeasured)
            return true;
        measureRows(frame, *endRow - 1);
    }
}

// The table's border, then each cell's background, borders and contents, as
// QTextDocumentLayoutPrivate::drawFrame draws a table. Inside a selection of cells, each cell's
// text is selected whole, as adjustContextSelectionsForCell does.
void DocumentLayout::drawTable(QPainter *painter,
                               const PaintContext &context,
                               QTextFrame *frame,
                               const QRectF &clip) const
{
    // Only the rows in the clip are measured, put in place and drawn.
    qsizetype firstRow = 0;
    qsizetype endRow = 0;
    if (!rowsInClip(frame, clip, &firstRow, &endRow))
        return;
    // A cell spanning rows down into the clip is drawn from its first row, as drawFrame does.
    if (QTextTable *spanned = qobject_cast<QTextTable *>(frame); spanned && endRow > firstRow) {
        for (int column = 0; column < spanned->columns(); ++column)
            firstRow = qMin(firstRow, qsizetype(spanned->cellAt(int(firstRow), column).row()));
    }
    for (qsizetype row = firstRow; row < endRow; ++row)
        placeRow(frame, row);
    const TableGeometry geometry = m_cache.tables.value(frame);
    QTextTable *table = geometry.table;
    painter->save();
    // Qt's layout draws a table from a whole pixel.
    painter->translate(QPointF(geometry.origin.toPoint()) - geometry.origin);
    drawTableBorders(painter, geometry, QTextTableCell(), QRectF());
    const std::vector<CellRange> ranges = cellRanges(context, table);
    for (int row = int(firstRow); row < int(endRow); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;
            const QRectF box = geometry.cellBox(cell).translated(geometry.origin);
            if (box.top() > clip.bottom() || box.bottom() < clip.top())
                continue;
            drawCell(painter, cellContext(context, ranges, cell), geometry, cell, box, clip);
        }
    }
    painter->restore();
}

// As QTextDocumentLayoutPrivate::drawTableCell.
void DocumentLayout::drawCell(QPainter *painter,
                              const PaintContext &context,
                              const TableGeometry &geometry,
                              const QTextTableCell &cell,
                              const QRectF &box,
                              const QRectF &clip) const
{
    const QBrush background = cell.format().background();
    if (background.style() != Qt::NoBrush)
        painter->fillRect(box, background);
    if (geometry.statedBorders)
        drawCellEdges(
            painter, geometry, cell, box, QPointF(geometry.origin.toPoint()) - geometry.origin);
    else
        drawTableBorders(painter, geometry, cell, box);
    if (!geometry.exactRows.value(cell.row()) && !reachesBeyond(cell.begin(), box)) {
        drawFlow(painter, context, cell.begin(), clip);
        return;
    }
    // What does not fit its cell (a glyph wider than a narrow column, the cells of columns that
    // fixed ones have left no room, the text of a row stated lower than it) is cut at the cell's
    // edge instead of being drawn over the cells beside it.
    painter->save();
    painter->setClipRect(box, Qt::IntersectClip);
    drawFlow(painter, context, cell.begin(), clip & box);
    painter->restore();
}

} // namespace platform
