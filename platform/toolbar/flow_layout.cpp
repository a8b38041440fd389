/*
 * Wraps items onto rows in a single pass, arrange(), which serves both for measuring and for
 * placing. heightForWidth() runs it without moving anything and setGeometry() runs it for real, so
 * the height promised and the rows laid out follow the same rules. Items that report themselves
 * empty, such as hidden widgets, take no room.
 */
#include "platform/toolbar/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace platform {

FlowLayout::FlowLayout(QWidget *parent)
    : QLayout(parent)
{}

FlowLayout::~FlowLayout()
{
    // Deletes the layout items, not the widgets they stand for, which belong to their parent
    // widget.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::setRowHeight(int pixels)
{
    m_rowHeight = pixels;
    invalidate();
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    // Callers empty the layout by taking item 0 until they get null, so an index out of range must
    // not fail.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // The height of 0 does no harm: arrange() uses only the left, top and width of the rectangle.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item, one item to a row.
    int width = 0;
    for (const QLayoutItem *item : m_items)
        width = std::max(width, item->sizeHint().width());
    const QMargins margins = contentsMargins();
    // The height is that of one row only; the further rows a narrow width needs are reported by
    // heightForWidth().
    return {width + margins.left() + margins.right(),
            effectiveRowHeight() + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::effectiveRowHeight() const
{
    int height = m_rowHeight;
    for (const QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            height = std::max(height, item->sizeHint().height());
    }
    return height;
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int rowHeight = effectiveRowHeight();
    // QLayout gives a negative spacing when none is set and the style names none; used as it is,
    // it would make items overlap.
    const int gap = spacing() < 0 ? 0 : spacing();
    int x = area.x();
    int rowTop = area.y();
    bool rowEmpty = true;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // QRect::right() is the last pixel inside, hence the + 1. In a row 100 wide with a gap of
        // 1, items 40 wide start at 0 and 41; the third would end at 82 + 40 = 122, so it wraps.
        const QSize size = item->sizeHint();
        // An item wider than the whole row still gets a row of its own.
        if (!rowEmpty && x + size.width() > area.right() + 1) {
            x = area.x();
            rowTop += rowHeight;
        }
        // effectiveRowHeight() is at least the height of every item shown, so the offset is not
        // negative: 30 high in a row of 42 starts 6 down.
        if (apply)
            item->setGeometry(QRect(QPoint(x, rowTop + (rowHeight - size.height()) / 2), size));
        x += size.width() + gap;
        rowEmpty = false;
    }
    const QMargins margins = contentsMargins();
    // rowTop is the top of the last row, so its own height is added; without items this still
    // counts one row.
    return rowTop + rowHeight - area.y() + margins.top() + margins.bottom();
}

} // namespace platform
