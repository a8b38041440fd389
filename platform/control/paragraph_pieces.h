#pragma once

#include "platform/control/right_to_left_text.h"

#include <QTextBlock>
#include <QtGlobal>

#include <memory>
#include <vector>

class QTextLayout;

namespace platform {

// A paragraph too long to lay out whole on every edit (Qt itemizes, shapes and breaks a layout
// whole), laid out in pieces of a few thousand characters. Each piece starts where a line of the
// whole paragraph starts, so that its lines are the paragraph's: lines are broken greedily, and
// where one starts depends only on the text from the line before on. A piece's layout holds the
// next piece's first line as well (all but the last piece's), so that its own last line is broken,
// justified and selected as in the whole paragraph; that line is neither drawn nor hit there.
struct ParagraphPiece
{
    // In the paragraph.
    int start = 0;
    int length = 0;
    // The piece's own lines: its layout holds one more but for the last piece.
    int lineCount = 0;
    // From the paragraph's top, in the line heights of the paragraph's layout.
    qreal top = 0;
    qreal height = 0;
    // What QTextLayout::boundingRect gives over the piece's own lines, relative to the piece.
    qreal left = 0;
    qreal right = 0;
    qreal linesTop = 0;
    qreal linesBottom = 0;
    qreal widest = 0;
    // Laid out again when needed once dropped: only the pieces last drawn or hit keep theirs.
    std::shared_ptr<QTextLayout> layout;
    quint64 used = 0;
};

struct ParagraphPieces
{
    std::vector<ParagraphPiece> pieces;
    // The paragraph's length and line width they were laid out for.
    int length = 0;
    qreal lineWidth = -1;
    qreal widest = 0;
    // QTextLayout::boundingRect over all the pieces' own lines, relative to the paragraph.
    qreal left = 0;
    qreal right = 0;
    qreal linesTop = 0;
    qreal linesBottom = 0;
    // Where the next piece starts while the paragraph is laid out only so far (its height is
    // then an estimate still), -1 once it is laid out whole.
    int resumeAt = -1;
    // The fragment from which that piece's formats are read on.
    QTextBlock::iterator resumeFragment;
    // In a right-to-left paragraph, the kinds of characters its text holds, and the length they
    // were read for; text inserted since is added to them, none are taken away.
    RightToLeftText rightToLeft;
    int rightToLeftLength = -1;

    qreal height() const { return pieces.empty() ? 0 : pieces.back().top + pieces.back().height; }
    // The piece that holds the offset in the paragraph; the paragraph's end is in the last one.
    qsizetype pieceAt(int offset) const;
    // The piece whose height holds y, from the paragraph's top, or the first or last one.
    qsizetype pieceAtHeight(qreal y) const;
};

} // namespace platform
