/*
 * Decides whether the control may lay out a table itself, how wide its columns are, and where a
 * cell lies once the geometry is known. placeableRange checks a table's format, the cells of the
 * affected rows and, through placeableFrame, the nested tables, and refuses at the first thing it
 * cannot accept. columnWidths turns pixels into sixty-fourths, gathers what the columns need,
 * hands out the space and returns whole pixels. The methods of TableGeometry read its columns and
 * rows, which must be filled beforehand.
 */
#include "platform/control/table_geometry.h"

#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Qt's layout computes column widths in 26.6 fixed point; the same arithmetic gives the same
// rounding.
using Fixed = qint64;
constexpr Fixed FixedOne = 64;
// Marks a column whose widest need is unknown. It is recognised by equality, so it has to be
// tested for before any arithmetic changes it.
constexpr Fixed Unbounded = std::numeric_limits<int>::max() / 256;

Fixed fixed(qreal value)
{
    return qRound64(value * FixedOne);
}

Fixed rounded(Fixed value)
{
    // Adds half a pixel, then clears the six fraction bits: 100 becomes 132, then 128, which is 2
    // pixels.
    return (value + 32) & -FixedOne;
}

Fixed times(Fixed a, Fixed b)
{
    // The product carries twelve fraction bits; adding 32 before the shift rounds it back to six.
    return (a * b + 32) >> 6;
}

Fixed over(Fixed a, Fixed b)
{
    // Scaling before the division keeps six fraction bits in the quotient, cut off rather than
    // rounded. The divisor must not be zero.
    return (a * FixedOne) / b;
}

// Only what a document read or pasted may hold and Qt's layout paints as this layout does.
bool placeableCell(const QTextTableCell &cell)
{
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    if (cell.rowSpan() != 1)
        return false;
    const auto alignment = format.verticalAlignment();
    if (alignment != QTextCharFormat::AlignNormal && alignment != QTextCharFormat::AlignTop)
        return false;
    // Even a padding of zero refuses the cell, because presence is tested and not the value. The
    // loop relies on Qt numbering these properties consecutively.
    for (int property = QTextFormat::TableCellTopPadding;
         property <= QTextFormat::TableCellRightPadding;
         ++property) {
        if (format.hasProperty(property))
            return false;
    }
    for (int property = QTextFormat::TableCellTopBorder;
         property <= QTextFormat::TableCellRightBorderBrush;
         ++property) {
        if (format.hasProperty(property))
            return false;
    }
    return true;
}

} // namespace

QRectF TableGeometry::cellBox(const QTextTableCell &cell) const
{
    const auto column = size_t(cell.column());
    const auto row = size_t(cell.row());
    // A span reaching past the last column is cut there: with three columns, column 1 and a span
    // of 5 end at min(3, 6) - 1 = 2. Without columns the subtraction would wrap around.
    const size_t lastColumn = std::min(columnLefts.size(), column + size_t(cell.columnSpan())) - 1;
    const size_t lastRow = std::min(size_t(rowTops.size()), row + size_t(cell.rowSpan())) - 1;
    return QRectF(QPointF(columnLefts[column], rowTops[qsizetype(row)]),
                  QPointF(columnLefts[lastColumn] + columnWidths[lastColumn],
                          rowTops[qsizetype(lastRow)] + rowHeights[qsizetype(lastRow)]));
}

qreal TableGeometry::contentWidth(size_t column, int span) const
{
    const size_t last = std::min(columnLefts.size(), column + size_t(span)) - 1;
    // Measured from outer edge to outer edge, so borders and spacing between spanned columns are
    // room for the contents too.
    return columnLefts[last] + columnWidths[last] - columnLefts[column] - 2 * padding;
}

QPointF TableGeometry::contentOrigin(const QTextTableCell &cell) const
{
    return origin + cellBox(cell).topLeft() + QPointF(padding, padding);
}

bool placeableFrame(QTextFrame *frame)
{
    return placeableRange(frame, frame->firstPosition(), frame->lastPosition());
}

bool placeableRange(QTextFrame *frame, int from, int to)
{
    auto *table = qobject_cast<QTextTable *>(frame);
    if (!table)
        return false;
    const QTextTableFormat format = table->format();
    if (format.position() != QTextFrameFormat::InFlow || format.margin() != 0
        || format.topMargin() != 0 || format.bottomMargin() != 0 || format.leftMargin() != 0
        || format.rightMargin() != 0 || format.padding() != 0 || format.border() > 1
        || format.borderStyle() != QTextFrameFormat::BorderStyle_Outset
        || format.borderBrush() != QBrush(Qt::darkGray)
        || format.hasProperty(QTextFormat::BackgroundBrush)
        || format.height().type() != QTextLength::VariableLength
        || (format.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignLeft) != 0
        || format.headerRowCount() > 0) {
        return false;
    }
    // Positions outside the table are clamped into it. Where no cell is found, the fallback widens
    // the check to the first or last row.
    const auto rowAt = [&](int position, int otherwise) {
        const QTextTableCell cell
            = table->cellAt(std::clamp(position, frame->firstPosition(), frame->lastPosition()));
        return cell.isValid() ? cell.row() : otherwise;
    };
    const int lastRow = rowAt(to, table->rows() - 1);
    for (int row = rowAt(from, 0); row <= lastRow; ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            if (!placeableCell(table->cellAt(row, column)))
                return false;
        }
    }
    const QList<QTextFrame *> children = table->childFrames();
    return std::all_of(children.begin(), children.end(), [&](QTextFrame *child) {
        // A nested table wholly outside the range is accepted unseen, which relies on its having
        // been placeable before. One that overlaps the range is checked in full.
        return child->lastPosition() < from || child->firstPosition() > to || placeableFrame(child);
    });
}

// Each cell's column must lie within the constraints. The scale applies to fixed lengths alone.
// Where the minimum widths add up to more than the space, the table comes out wider than
// `available`.
ColumnWidths columnWidths(const QList<QTextLength> &constraints,
                          const std::vector<CellExtent> &cells,
                          qreal available,
                          bool growFreeColumns,
                          qreal scale)
{
    const auto columns = size_t(constraints.size());
    const auto typeOf = [&](size_t column) {
        return constraints[qsizetype(column)].type();
    };
    std::vector<Fixed> widths(columns, 0);
    // A column of empty cells keeps a pixel, so that its cells can still be clicked into.
    std::vector<Fixed> minimum(columns, FixedOne);
    std::vector<Fixed> maximum(columns, Unbounded);

    // A spanning cell's needs go to its columns in turn, each taking an equal share of what is
    // left.
    for (const CellExtent &cell : cells) {
        const auto first = size_t(cell.column);
        const int span = std::max(1, cell.span);
        Fixed share = fixed(cell.minimum);
        for (int n = 0; n < span && first + size_t(n) < columns; ++n) {
            const size_t column = first + size_t(n);
            // A minimum of 90 over three columns that already need 50, 1 and 1 leaves the first at
            // 50 and gives the others 20 each. A fixed column is not raised, so its contents
            // cannot widen it.
            if (typeOf(column) != QTextLength::FixedLength)
                minimum[column] = std::max(minimum[column], share / (span - n));
            share -= minimum[column];
            if (share <= 0)
                break;
        }
        Fixed widest = maximum[first];
        // The first known maximum replaces the unbounded mark; taking the larger of the two would
        // keep the mark.
        if (cell.maximum >= 0)
            widest
                = widest == Unbounded ? fixed(cell.maximum) : std::max(widest, fixed(cell.maximum));
        if (widest == Unbounded)
            continue;
        share = widest;
        for (int n = 0; n < span && first + size_t(n) < columns; ++n) {
            const size_t column = first + size_t(n);
            // Assigned rather than raised, so the result depends on the order of the cells. A
            // single-column cell that comes later can still raise its own column.
            maximum[column] = std::max(minimum[column], share / (span - n));
            share -= maximum[column];
            if (share <= 0)
                break;
        }
    }

    const Fixed total = fixed(available);
    // Falls below zero when fixed widths and minimums exceed the space; the free columns then stay
    // at their minimum.
    Fixed remaining = total;
    Fixed totalPercentage = 0;
    Fixed totalMinimum = 0;
    int freeColumns = 0;
    for (size_t column = 0; column < columns; ++column) {
        const QTextLength &length = constraints[qsizetype(column)];
        if (length.type() == QTextLength::FixedLength) {
            // The fixed width becomes the minimum as well, so it counts in totalMinimum and in the
            // result.
            minimum[column] = widths[column]
                = std::max(fixed(length.rawValue() * scale), minimum[column]);
            remaining -= widths[column];
        } else if (length.type() == QTextLength::PercentageLength) {
            totalPercentage += fixed(length.rawValue());
        } else {
            ++freeColumns;
            widths[column] = minimum[column];
            remaining -= minimum[column];
        }
        totalMinimum += minimum[column];
    }

    if (totalPercentage > 0) {
        const Fixed percentaged = times(total, totalPercentage) / 100;
        Fixed minimumAfter = totalMinimum;
        for (size_t column = 0; column < columns; ++column) {
            minimumAfter -= minimum[column];
            if (typeOf(column) != QTextLength::PercentageLength)
                continue;
            const Fixed share
                = over(times(percentaged, fixed(constraints[qsizetype(column)].rawValue())),
                       totalPercentage);
            // The share is capped so that the minimums of later columns stay free. Two columns of
            // 60% in 400 pixels each have a share of 240: the first gets 240, the second the
            // remaining 160.
            widths[column]
                = share >= minimum[column]
                      ? std::max(minimum[column], std::min(share, remaining - minimumAfter))
                      : minimum[column];
            remaining -= widths[column];
        }
    }

    if (freeColumns > 0 && remaining > 0) {
        std::vector<size_t> bounded;
        for (size_t column = 0; column < columns; ++column) {
            if (typeOf(column) == QTextLength::VariableLength && maximum[column] != Unbounded)
                bounded.push_back(column);
        }
        Fixed before = remaining;
        // Room that a column cannot use goes round again. With 100 pixels left and room for 200
        // and 10, the first round gives 50 and 10, and later rounds pass the other 40 to the first
        // column.
        while (remaining > 0) {
            for (size_t k = 0; k < bounded.size(); ++k) {
                const size_t column = bounded[k];
                const auto left = Fixed(bounded.size() - k);
                const Fixed grow = std::min(maximum[column] - widths[column], remaining / left);
                widths[column] += grow;
                remaining -= grow;
            }
            // Ends the loop when all columns are full, when none is bounded, or when the rest is
            // too small to divide; it would otherwise run forever.
            if (remaining == before)
                break;
            before = remaining;
        }
        if (remaining > 0 && growFreeColumns) {
            // Goes to every free column alike, even past its maximum. Without growFreeColumns this
            // space stays unused and the table is narrower.
            const Fixed grow = remaining / freeColumns;
            for (size_t column = 0; column < columns; ++column) {
                if (typeOf(column) == QTextLength::VariableLength)
                    widths[column] += grow;
            }
        }
    }

    // Whole pixels, each column's rounding error carried to the next, so that borders fall on
    // pixels and the table keeps its width.
    ColumnWidths result{
        std::vector<qreal>(columns), std::vector<qreal>(columns), std::vector<qreal>(columns)};
    Fixed error = 0;
    for (size_t column = 0; column < columns; ++column) {
        // Three columns of 2133 sixty-fourths, about 33.3 pixels each, become 33, 34 and 33
        // instead of losing a pixel.
        const Fixed width = rounded(widths[column] - error);
        error = width - widths[column];
        result.widths[column] = qreal(width) / FixedOne;
        result.minimum[column] = qreal(minimum[column]) / FixedOne;
        result.maximum[column]
            = maximum[column] == Unbounded ? -1 : qreal(maximum[column]) / FixedOne;
    }
    return result;
}

} // namespace platform
