/*
 * Decides whether a table is plain enough for this layout to place, finds where the cells of a
 * table and their contents lie, and shares the available width among the columns. columnWidths
 * passes one ColumnWork through its steps in a fixed order, each spending what the earlier ones
 * left in remaining, in fixed point until the last step gives whole pixels. TableGeometry's
 * methods read the finished positions and sizes of columns and rows, and ask sharedEdge for
 * borders that cells state. TableFormats gathers flags about all cell formats, and again only when
 * the document has changed.
 */
#include "platform/control/table_geometry.h"

#include "platform/control/qt_layout_parity.h"
#include "platform/control/table_cell_edges.h"

#include <QTextDocument>

#include <algorithm>

namespace platform {

namespace {

// Only what a document read or pasted may hold and Qt's layout paints as this layout does: borders
// of the cells' own where the table's collapse, in the styles drawn here.
bool placeableCell(const QTextTableCell &cell, bool collapsed)
{
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignNormal:
    case QTextCharFormat::AlignTop:
    case QTextCharFormat::AlignMiddle:
    case QTextCharFormat::AlignBottom:
        break;
    default:
        return false;
    }
    if (!statesBorder(format)) {
        // With no style on any side, a border width or brush alone is enough to refuse the cell.
        // The loop counts on the border properties having consecutive numbers from the first to
        // the last.
        for (int property = QTextFormat::TableCellTopBorder;
             property <= QTextFormat::TableCellRightBorderBrush;
             ++property) {
            if (format.hasProperty(property))
                return false;
        }
        return true;
    }
    // drawCellEdges, which paints the cells' own borders, is meant for collapsed ones only.
    if (!collapsed)
        return false;
    for (const int property : {QTextFormat::TableCellTopBorderStyle,
                               QTextFormat::TableCellLeftBorderStyle,
                               QTextFormat::TableCellBottomBorderStyle,
                               QTextFormat::TableCellRightBorderStyle}) {
        if (!format.hasProperty(property))
            continue;
        switch (QTextFrameFormat::BorderStyle(format.intProperty(property))) {
        // drawSide has no shading for these two and would draw them as plain lines.
        case QTextFrameFormat::BorderStyle_Groove:
        case QTextFrameFormat::BorderStyle_Ridge:
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace

// The box over all rows and columns the cell spans, relative to the table's origin. The cell's own
// row and column must have their entries in the lists; a span that runs past the end is cut there:
// from column 1, a span of 5 in a table of 3 columns ends at min(3, 6) - 1 = 2.
QRectF TableGeometry::cellBox(const QTextTableCell &cell) const
{
    const auto column = size_t(cell.column());
    const auto row = size_t(cell.row());
    const size_t lastColumn = std::min(columnLefts.size(), column + size_t(cell.columnSpan())) - 1;
    const size_t lastRow = std::min(size_t(rowTops.size()), row + size_t(cell.rowSpan())) - 1;
    return QRectF(QPointF(columnLefts[column], rowTops[qsizetype(row)]),
                  QPointF(columnLefts[lastColumn] + columnWidths[lastColumn],
                          rowTops[qsizetype(lastRow)] + rowHeights[qsizetype(lastRow)]));
}

// The space between the cell's box and its content on each side, with the border's part included.
// While statedBorders is unset, a side without a padding of its own takes the table's ready value,
// and one that has it adds half the grid; otherwise each side is worked out from the border that
// wins there.
QMarginsF TableGeometry::cellPadding(const QTextTableCell &cell,
                                     const QTextTableCellFormat &cellFormat) const
{
    const auto side = [&](int property, Edge edge) {
        const QVariant own = cellFormat.property(property);
        if (!statedBorders) {
            if (!own.isValid())
                return padding;
            return qreal(fixedFrom(own.toReal() * scale)) / FixedOne + grid / 2;
        }
        const Fixed inner
            = fixedFrom((own.isValid() ? own.toReal() : format.cellPadding()) * scale);
        // Where borders collapse, each cell takes half of the line between it and the next, in
        // fixed point truncated toward zero (as measured on Qt 6.4).
        qreal line = sharedEdge(*this, cell, edge).width;
        if (format.borderCollapse())
            line /= 2;
        return qreal(inner + Fixed(line * scale * FixedOne)) / FixedOne;
    };
    // QMarginsF takes left, top, right and bottom, which is not the order of Edge.
    return {side(QTextFormat::TableCellLeftPadding, Edge::Left),
            side(QTextFormat::TableCellTopPadding, Edge::Top),
            side(QTextFormat::TableCellRightPadding, Edge::Right),
            side(QTextFormat::TableCellBottomPadding, Edge::Bottom)};
}

// Measured from the first spanned column's left to the last one's right, so that whatever lies
// between the columns counts as room for the content.
qreal TableGeometry::contentWidth(const QTextTableCell &cell, const QMarginsF &cellPadding) const
{
    const auto column = size_t(cell.column());
    const size_t last = std::min(columnLefts.size(), column + size_t(cell.columnSpan())) - 1;
    return columnLefts[last] + columnWidths[last] - columnLefts[column] - cellPadding.left()
           - cellPadding.right();
}

QPointF TableGeometry::contentOrigin(const QTextTableCell &cell) const
{
    const QMarginsF margins = cellPadding(cell);
    // cellBox leaves out the table's own origin, so it is added here.
    return origin + cellBox(cell).topLeft() + QPointF(margins.left(), margins.top());
}

void TableFormats::update(const QTextDocument &document)
{
    const QList<QTextFormat> all = document.allFormats();
    // Either a new revision or another number of formats makes the flags stale; otherwise the walk
    // through all formats is saved.
    if (document.revision() == revision && all.size() == formats)
        return;
    revision = document.revision();
    formats = all.size();
    // Cleared first, as the loop can only set them.
    statedBorders = false;
    spansRows = false;
    for (const QTextFormat &format : all) {
        if (!format.isTableCellFormat())
            continue;
        statedBorders = statedBorders || statesBorder(format);
        // A format without the property gives 0, so an ordinary cell leaves the flag alone.
        spansRows = spansRows || format.intProperty(QTextFormat::TableCellRowSpan) > 1;
    }
}

// Checks every row and nested frame; placeableRange calls it for nested frames, so the two recurse
// down the nesting.
bool placeableFrame(QTextFrame *frame)
{
    return placeableRange(frame, frame->firstPosition(), frame->lastPosition());
}

// Whether the rows between the two positions, and the frames nested there, can be placed. The
// table's own format is checked whatever the range. A frame that is no table is refused, and so is
// a table that holds one within the range.
bool placeableRange(QTextFrame *frame, int from, int to)
{
    auto *table = qobject_cast<QTextTable *>(frame);
    if (!table)
        return false;
    const QTextTableFormat format = table->format();
    // Margins and padding must be zero, except that the left margin may be positive; the border
    // may be at most 1, in the style and brush a new table format has. Masking out left, centre
    // and right leaves any other horizontal alignment, such as justify, to refuse; no alignment at
    // all passes.
    if (format.position() != QTextFrameFormat::InFlow || format.margin() != 0
        || format.topMargin() != 0 || format.bottomMargin() != 0 || format.leftMargin() < 0
        || format.rightMargin() != 0 || format.padding() != 0 || format.border() > 1
        || format.borderStyle() != QTextFrameFormat::BorderStyle_Outset
        || format.borderBrush() != QBrush(Qt::darkGray)
        || format.hasProperty(QTextFormat::BackgroundBrush)
        || format.height().type() != QTextLength::VariableLength
        || (format.alignment() & Qt::AlignHorizontal_Mask
            & ~(Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignRight))
               != 0
        || format.headerRowCount() > 0) {
        return false;
    }
    // The range may begin before the table or end after it, so the position is first brought into
    // the frame; one that falls in no cell gives the first or last row instead.
    const auto rowAt = [&](int position, int otherwise) {
        const QTextTableCell cell
            = table->cellAt(std::clamp(position, frame->firstPosition(), frame->lastPosition()));
        return cell.isValid() ? cell.row() : otherwise;
    };
    const int lastRow = rowAt(to, table->rows() - 1);
    for (int row = rowAt(from, 0); row <= lastRow; ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            if (!placeableCell(table->cellAt(row, column), format.borderCollapse()))
                return false;
        }
    }
    const QList<QTextFrame *> children = table->childFrames();
    return std::all_of(children.begin(), children.end(), [&](QTextFrame *child) {
        // A nested frame that the range only touches is still checked whole.
        return child->lastPosition() < from || child->firstPosition() > to || placeableFrame(child);
    });
}

namespace {

// The columns' widths as they are worked out, in fixed point, each step of
// QTextDocumentLayoutPrivate::layoutTable in Qt 6.4 in turn.
struct ColumnWork
{
    // Held by reference, so the list must outlive the work, as it does within columnWidths.
    const QList<QTextLength> &constraints;
    std::vector<Fixed> widths;
    std::vector<Fixed> minimum;
    // FixedMax stands for a column that no cell has bounded yet.
    std::vector<Fixed> maximum;
    // Space not yet given out. It falls below zero when the columns need more than is available;
    // they then keep their minimum and the table becomes wider than the space.
    Fixed remaining = 0;
    Fixed totalPercentage = 0;
    Fixed totalMinimum = 0;
    int freeColumns = 0;

    explicit ColumnWork(const QList<QTextLength> &lengths)
        : constraints(lengths)
        , widths(size_t(lengths.size()), 0)
        // A column of empty cells keeps a pixel, so that its cells can still be clicked into.
        , minimum(size_t(lengths.size()), FixedOne)
        , maximum(size_t(lengths.size()), FixedMax)
    {}

    size_t columns() const { return widths.size(); }
    QTextLength::Type typeOf(size_t column) const { return constraints[qsizetype(column)].type(); }
};

// A spanning cell's needs go to its columns in turn, each taking an equal share of what is left.
void takeCellNeeds(ColumnWork &work, const std::vector<CellExtent> &cells)
{
    const size_t columns = work.columns();
    for (const CellExtent &cell : cells) {
        const auto first = size_t(cell.column);
        const int span = std::max(1, cell.span);
        // A minimum of 90 over three columns, the first already at 50: that one keeps 50 and
        // leaves 40, and the others, if they had less, take 40 / 2 = 20 and 20 / 1 = 20.
        Fixed share = fixedFrom(cell.minimum);
        for (int n = 0; n < span && first + size_t(n) < columns; ++n) {
            const size_t column = first + size_t(n);
            // Content does not raise a fixed column's minimum; takeFixedAndMinimum sets it from
            // the stated width.
            if (work.typeOf(column) != QTextLength::FixedLength)
                work.minimum[column] = std::max(work.minimum[column], share / (span - n));
            share -= work.minimum[column];
            if (share <= 0)
                break;
        }
        // A negative maximum sets no bound, yet does not lift one that an earlier cell gave. The
        // first bound has to replace FixedMax, as the larger of the two would leave the column
        // unbounded.
        Fixed widest = work.maximum[first];
        if (cell.maximum >= 0)
            widest = widest == FixedMax ? fixedFrom(cell.maximum)
                                        : std::max(widest, fixedFrom(cell.maximum));
        if (widest == FixedMax)
            continue;
        share = widest;
        for (int n = 0; n < span && first + size_t(n) < columns; ++n) {
            const size_t column = first + size_t(n);
            // Never below the minimum found above: 120 over two columns, the first needing 80,
            // gives that one 80 and leaves 40 for the second.
            work.maximum[column] = std::max(work.minimum[column], share / (span - n));
            share -= work.maximum[column];
            if (share <= 0)
                break;
        }
    }
}

// Fixed columns take their width, free ones their minimum; percentages are only added up.
void takeFixedAndMinimum(ColumnWork &work, qreal scale)
{
    for (size_t column = 0; column < work.columns(); ++column) {
        const QTextLength &length = work.constraints[qsizetype(column)];
        if (length.type() == QTextLength::FixedLength) {
            // The minimum is set as well, so that totalMinimum counts the column at the width it
            // was given.
            work.minimum[column] = work.widths[column]
                = std::max(fixedFrom(length.rawValue() * scale), work.minimum[column]);
            work.remaining -= work.widths[column];
        } else if (length.type() == QTextLength::PercentageLength) {
            work.totalPercentage += fixedFrom(length.rawValue());
        } else {
            ++work.freeColumns;
            work.widths[column] = work.minimum[column];
            work.remaining -= work.minimum[column];
        }
        work.totalMinimum += work.minimum[column];
    }
}

// Percentage columns share their part of the space, leaving the columns after them their minimum.
void sharePercentages(ColumnWork &work, Fixed total)
{
    if (work.totalPercentage <= 0)
        return;
    // For 400 with two columns of 25 percent, percentaged is 200 and each share is 200 * 25 / 50 =
    // 100.
    const Fixed percentaged = fixedTimes(total, work.totalPercentage) / 100;
    Fixed minimumAfter = work.totalMinimum;
    for (size_t column = 0; column < work.columns(); ++column) {
        minimumAfter -= work.minimum[column];
        if (work.typeOf(column) != QTextLength::PercentageLength)
            continue;
        const Fixed share = fixedOver(
            fixedTimes(percentaged, fixedFrom(work.constraints[qsizetype(column)].rawValue())),
            work.totalPercentage);
        // Percentages that add up to more than 100 are held back here. Columns of 100 and 50
        // percent in 400 have shares of 400 and 200; if the second has a minimum of 20, the first
        // takes 400 - 20 = 380 and the second the 20 that are left.
        work.widths[column]
            = share >= work.minimum[column]
                  ? std::max(work.minimum[column], std::min(share, work.remaining - minimumAfter))
                  : work.minimum[column];
        work.remaining -= work.widths[column];
    }
}

// What is left goes to the free columns whose cells bound them, up to what those need, in rounds;
// then, when the table may grow, to all free columns alike.
void shareRemainder(ColumnWork &work, bool growUnbounded)
{
    if (work.freeColumns <= 0 || work.remaining <= 0)
        return;
    std::vector<size_t> bounded;
    for (size_t column = 0; column < work.columns(); ++column) {
        if (work.typeOf(column) == QTextLength::VariableLength && work.maximum[column] != FixedMax)
            bounded.push_back(column);
    }
    Fixed before = work.remaining;
    while (work.remaining > 0) {
        // With 90 left and two columns that can still grow by 200 and 10, the first takes 90 / 2 =
        // 45 and the second its 10; the 35 left over go into the next round.
        for (size_t k = 0; k < bounded.size(); ++k) {
            const size_t column = bounded[k];
            const auto left = Fixed(bounded.size() - k);
            const Fixed grow
                = std::min(work.maximum[column] - work.widths[column], work.remaining / left);
            work.widths[column] += grow;
            work.remaining -= grow;
        }
        // A round that gave nothing away would repeat forever: no bounded column can take more, or
        // there is none.
        if (work.remaining == before)
            break;
        before = work.remaining;
    }
    // Bounded columns grow here too, past their maximum, which limits only the rounds above. If
    // the table may not grow, the space stays unused.
    if (work.remaining > 0 && growUnbounded) {
        const Fixed grow = work.remaining / work.freeColumns;
        for (size_t column = 0; column < work.columns(); ++column) {
            if (work.typeOf(column) == QTextLength::VariableLength)
                work.widths[column] += grow;
        }
    }
}

// Whole pixels, each column's rounding error carried to the next, so that borders fall on pixels
// and the table keeps its width.
ColumnWidths inPixels(const ColumnWork &work)
{
    const size_t columns = work.columns();
    ColumnWidths result{
        std::vector<qreal>(columns), std::vector<qreal>(columns), std::vector<qreal>(columns)};
    Fixed error = 0;
    for (size_t column = 0; column < columns; ++column) {
        // Two columns of 10.4 become 10 and, with the missing 0.4 carried over, 10.8 rounded to
        // 11.
        const Fixed width = fixedRound(work.widths[column] - error);
        error = width - work.widths[column];
        result.widths[column] = qreal(width) / FixedOne;
        result.minimum[column] = qreal(work.minimum[column]) / FixedOne;
        // -1 means unbounded, as a negative maximum does in a CellExtent. Minimum and maximum are
        // not rounded to pixels.
        result.maximum[column]
            = work.maximum[column] == FixedMax ? -1 : qreal(work.maximum[column]) / FixedOne;
    }
    return result;
}

} // namespace

// The available width and the cells' extents must come already scaled, as scale is applied only to
// the fixed lengths among the constraints.
ColumnWidths columnWidths(const QList<QTextLength> &constraints,
                          const std::vector<CellExtent> &cells,
                          qreal available,
                          bool growFreeColumns,
                          qreal scale)
{
    ColumnWork work(constraints);
    // The order matters: the cells' needs set the minimums that the later steps build on,
    // remaining must hold the whole width before fixed and free columns are taken from it, and
    // percentages are served before free columns grow.
    takeCellNeeds(work, cells);
    const Fixed total = fixedFrom(available);
    work.remaining = total;
    takeFixedAndMinimum(work, scale);
    sharePercentages(work, total);
    shareRemainder(work, growFreeColumns);
    return inPixels(work);
}

} // namespace platform
