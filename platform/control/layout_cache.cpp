/*
 * Keeps heights and pieces under a block's fragment index, and extents in the block's own line
 * count. Another block can take over an index, so a lookup also compares the stored extent or
 * length with the block's and finds nothing when they differ. Zero timers put off further
 * measuring and size reports to the event loop.
 */
#include "platform/control/layout_cache.h"

#include <QTextBlock>

namespace platform {

LayoutCache::LayoutCache(QObject *owner)
    : m_owner(owner)
{}

ParagraphHeight LayoutCache::height(const QTextBlock &block) const
{
    const auto index = size_t(block.fragmentIndex());
    if (index >= m_blocks.size() || m_blocks[index].extent != block.lineCount())
        return {};
    return m_blocks[index].height;
}

void LayoutCache::setHeight(const QTextBlock &block, ParagraphHeight height)
{
    Entry &entry = entryOf(block);
    entry.height = height;
    entry.extent = block.lineCount();
}

int LayoutCache::extent(const QTextBlock &block)
{
    return block.lineCount();
}

void LayoutCache::setExtent(const QTextBlock &block, int units)
{
    Q_ASSERT(units >= 0);
    Entry &entry = entryOf(block);
    // Compared before the new line count is written: afterwards the two would match, and a removed
    // block's height would pass for this one's.
    if (entry.extent != block.lineCount())
        entry.height = {};
    QTextBlock editable = block;
    editable.setLineCount(units);
    entry.extent = units;
}

int LayoutCache::extentAbove(const QTextBlock &block)
{
    return block.firstLineNumber();
}

void LayoutCache::measureFrom(int position)
{
    // A negative value means nothing is pending, so it must not enter the minimum.
    measuringAt = measuringAt < 0 ? position : qMin(measuringAt, position);
    if (!measureTimer.isActive())
        measureTimer.start(0, m_owner);
}

void LayoutCache::heightsChangedFrom(qreal fromY)
{
    changedFrom = changedFrom < 0 ? fromY : qMin(changedFrom, fromY);
    extentsMoved = true;
    if (!sizeTimer.isActive())
        sizeTimer.start(0, m_owner);
}

ParagraphPieces *LayoutCache::pieces(const QTextBlock &block)
{
    const auto found = m_pieces.find(block.fragmentIndex());
    if (found == m_pieces.end() || found->second.length != block.length())
        return nullptr;
    return &found->second;
}

ParagraphPieces &LayoutCache::piecesFor(const QTextBlock &block)
{
    // Makes an empty entry when there is none; pieces() returns it only once its length equals the
    // block's.
    return m_pieces[block.fragmentIndex()];
}

void LayoutCache::dropPieces(const QTextBlock &block)
{
    m_pieces.erase(block.fragmentIndex());
}

LayoutCache::Entry &LayoutCache::entryOf(const QTextBlock &block)
{
    const auto index = size_t(block.fragmentIndex());
    if (index >= m_blocks.size()) {
        // An eighth to spare rather than twice as many: a document of short lines has millions.
        if (index >= m_blocks.capacity())
            m_blocks.reserve(index + 1 + index / 8);
        // New entries have extent -1, which no measured block has, so their height stays unknown.
        // Growing may move the entries and invalidate references to them.
        m_blocks.resize(index + 1);
    }
    return m_blocks[index];
}

} // namespace platform
