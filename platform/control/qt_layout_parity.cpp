#include "platform/control/qt_layout_parity.h"

#include "platform/control/table_geometry.h"

#include <QPainter>
#include <QTextBlockFormat>
#include <QTextLine>

#include <cmath>

namespace platform {

Fixed fixedFrom(qreal value)
{
    return qRound64(value * FixedOne);
}

Fixed fixedRound(Fixed value)
{
    return (value + 32) & -FixedOne;
}

Fixed fixedTimes(Fixed a, Fixed b)
{
    return (a * b + 32) >> 6;
}

Fixed fixedOver(Fixed a, Fixed b)
{
    return (a * FixedOne) / b;
}

qreal pixelRound(qreal value)
{
    return std::floor(value + 0.5);
}

QPointF inFixedPoint(const QPointF &point)
{
    return {qreal(fixedFrom(point.x())) / FixedOne, qreal(fixedFrom(point.y())) / FixedOne};
}

// In QFixed, which getLineHeightParams converts each length to, and whose fromReal truncates
// toward zero there (as QTextLine::setPosition shows): a line height of any per cent, or of
// twips that are no whole pixel, adds up line by line as on Qt's layout.
LineHeight lineHeight(const QTextLine &line, const QTextBlockFormat &format, qreal scale)
{
    const auto truncated = [](qreal value) {
        return Fixed(value * FixedOne);
    };
    const auto real = [](Fixed value) {
        return qreal(value) / FixedOne;
    };
    const qreal raw = std::ceil(line.ascent() + line.descent() + line.leading());
    const Fixed height = truncated(format.lineHeight(raw, scale));
    LineHeight result;
    result.height = real(height);
    result.bottom = real(truncated(format.lineHeight(line.height(), scale)));
    if (format.lineHeightType() == QTextBlockFormat::FixedHeight)
        result.adjustment
            = real(truncated(line.ascent() + qMax(line.leading(), 0.0)) - height * 4 / 5);
    else if (format.lineHeightType() == QTextBlockFormat::MinimumHeight)
        result.adjustment = real(truncated(line.height()) - height);
    return result;
}

// A cell's borders are drawn with the cell, so that the cells after it and its text go over them.
void drawTableBorders(QPainter *painter,
                      const TableGeometry &geometry,
                      const QTextTableCell &cell,
                      const QRectF &box)
{
    if (geometry.border <= 0)
        return;
    const QColor dark(Qt::darkGray);
    const QColor light = dark.lighter();
    const auto edges = [&](const QRectF &rect, const QColor &topLeft, const QColor &bottomRight) {
        painter->fillRect(QRectF(rect.left(), rect.bottom() - 1, rect.width(), 1), bottomRight);
        painter->fillRect(QRectF(rect.right() - 1, rect.top(), 1, rect.height()), bottomRight);
        painter->fillRect(QRectF(rect.left(), rect.top(), rect.width(), 1), topLeft);
        painter->fillRect(QRectF(rect.left(), rect.top(), 1, rect.height()), topLeft);
    };
    if (!cell.isValid()) {
        if (geometry.grid <= 0)
            edges(QRectF(geometry.origin, geometry.size), light, dark);
        return;
    }
    if (geometry.grid <= 0) {
        edges(box.adjusted(-1, -1, 1, 1), dark, light);
        return;
    }
    const QTextTable *table = geometry.table;
    painter->fillRect(QRectF(box.left() - 1, box.top() - 1, box.width() + 1, 1), light);
    if (cell.row() + cell.rowSpan() >= table->rows())
        painter->fillRect(QRectF(box.left() - 1, box.bottom() - 1, box.width() + 1, 1), dark);
    painter->fillRect(QRectF(box.left() - 1, box.top() - 1, 1, box.height() + 1), light);
    if (cell.column() + cell.columnSpan() >= table->columns())
        painter->fillRect(QRectF(box.right() - 1, box.top() - 1, 1, box.height() + 1), dark);
}

} // namespace platform
