#pragma once

#include <QtGlobal>

#include <limits>

class QPainter;
class QPointF;
class QRectF;
class QTextBlockFormat;
class QTextLine;
class QTextTableCell;

namespace platform {

struct TableGeometry;

// What the control's layout must do exactly as Qt 6.4's own (QTextDocumentLayoutPrivate, in
// qtextdocumentlayout.cpp) for its geometry and painting to match to the pixel: the fixed-point
// arithmetic, the line heights and the table borders. A Qt upgrade checks these first.

// QFixed, the 26.6 fixed point in which Qt's layout works out table widths and takes a hit
// point; QFIXED_MAX stands for no bound.
using Fixed = qint64;
constexpr Fixed FixedOne = 64;
constexpr Fixed FixedMax = std::numeric_limits<int>::max() / 256;

// QFixed::fromReal.
Fixed fixedFrom(qreal value);
// QFixed::round.
Fixed fixedRound(Fixed value);
// QFixed's operator* and operator/.
Fixed fixedTimes(Fixed a, Fixed b);
Fixed fixedOver(Fixed a, Fixed b);
// A height in whole pixels, as QTextDocumentLayoutPrivate::layoutTable rounds a row's.
qreal pixelRound(qreal value);
// The point as QTextDocumentLayout::hitTest takes it, through QFixedPoint::fromPointF.
QPointF inFixedPoint(const QPointF &point);

// A line's share of the paragraph's height, as getLineHeightParams gives it to
// QTextDocumentLayoutPrivate::layoutBlock: the height to the next line, the bottom of this line's
// box, and how far the line is drawn above its place for a fixed or minimum line height.
struct LineHeight
{
    qreal height = 0;
    qreal bottom = 0;
    qreal adjustment = 0;
};
LineHeight lineHeight(const QTextLine &line, const QTextBlockFormat &format, qreal scale);

// One-pixel borders lit from the top left, as QTextDocumentLayoutPrivate::drawFrameDecoration
// draws a table's outset border and drawTableCell a cell's inset one (both through drawBorder);
// where borders collapse, drawTableCellBorder's grid of lines at each cell's top and left edges
// and at the table's right and bottom ones. Without a cell, the table's own border.
void drawTableBorders(QPainter *painter,
                      const TableGeometry &geometry,
                      const QTextTableCell &cell,
                      const QRectF &box);

} // namespace platform
