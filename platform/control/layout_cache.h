#pragma once

#include "platform/control/paragraph_height.h"
#include "platform/control/paragraph_pieces.h"
#include "platform/control/table_geometry.h"

#include <QBasicTimer>
#include <QHash>
#include <QSizeF>

#include <unordered_map>
#include <vector>

class QObject;
class QTextBlock;
class QTextFrame;

namespace platform {

// What the control's document layout has worked out and keeps between calls. The layout fills it
// lazily, from its const functions as well (a paint or a hit test measures what it reaches), so
// the layout holds it as its one mutable member.
//
// A paragraph's extent (the gap above it and its height) is kept in the document's block map, in
// the field Qt provides for a block's line count, since the block map keeps running sums of it:
// they give the position of any paragraph and the paragraph at any height in logarithmic time.
// Only a document layout writes that field, Qt's own its line counts. The paragraph's height, and
// whether it is measured, are kept here, by the block's fragment in the block map: a
// QSyntaxHighlighter keeps its state in the block's user state, which the layout leaves alone.
class LayoutCache
{
public:
    // Timers started while measuring are the owner's: it handles their events.
    explicit LayoutCache(QObject *owner);

    // Unknown for a block whose extent was not set here: a new one, even where Qt has given it
    // the fragment of a removed block, since Qt gives a new block an extent of one unit. Only
    // were the removed block's extent one unit too (lines a twip high, or an empty paragraph
    // before a table with a twip of space) would its height be taken for the new block's, until
    // that is laid out.
    ParagraphHeight height(const QTextBlock &block) const;
    void setHeight(const QTextBlock &block, ParagraphHeight height);
    static int extent(const QTextBlock &block);
    void setExtent(const QTextBlock &block, int units);
    // The sum of the extents above the block.
    static int extentAbove(const QTextBlock &block);

    // Measuring at idle time goes on from the position, or the earlier one it has.
    void measureFrom(int position);
    // Moves from the top at fromY are reported on the next turn of the event loop.
    void heightsChangedFrom(qreal fromY);

    // The pieces of a long paragraph, when it has some for its length; none for a new block that
    // took a removed one's fragment unless its length is the same, which the layout then checks
    // by the extent as for heights.
    ParagraphPieces *pieces(const QTextBlock &block);
    ParagraphPieces &piecesFor(const QTextBlock &block);
    void dropPieces(const QTextBlock &block);
    void dropAllPieces() { m_pieces.clear(); }
    // Counts the uses of piece layouts, to drop the least recently used.
    quint64 pieceUses = 0;

    // The tables laid out, nested ones included.
    QHash<const QTextFrame *, TableGeometry> tables;
    // Position from which the idle-time pass goes on measuring, -1 when all are measured.
    int measuringAt = -1;
    QBasicTimer measureTimer;
    QBasicTimer sizeTimer;
    qreal changedFrom = -1;
    // Some paragraph's extent changed since the size was last reported, whether the size did or
    // not: a view above which it happened must follow.
    bool extentsMoved = false;
    qreal widest = 0;
    QSizeF reportedSize;

private:
    struct Entry
    {
        ParagraphHeight height;
        // The extent set on the block, by which the fragment is known to be that block's still.
        int extent = -1;
    };
    Entry &entryOf(const QTextBlock &block);

    QObject *m_owner = nullptr;
    std::unordered_map<int, ParagraphPieces> m_pieces;
    std::vector<Entry> m_blocks;
};

} // namespace platform
