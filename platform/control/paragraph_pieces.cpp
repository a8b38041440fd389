/*
 * Binary searches for the piece holding a text offset or height, so pieces must ascend by start
 * and top.
 */
#include "platform/control/paragraph_pieces.h"

#include <algorithm>

namespace platform {

qsizetype ParagraphPieces::pieceAt(int offset) const
{
    const auto after = std::upper_bound(
        pieces.cbegin(), pieces.cend(), offset, [](int at, const ParagraphPiece &piece) {
            return at < piece.start;
        });
    // With starts 0, 3000 and 6000, offset 3000 gives 2 - 1 = 1; without pieces the result is 0,
    // which indexes nothing.
    return qMax<qsizetype>(0, after - pieces.cbegin() - 1);
}

qsizetype ParagraphPieces::pieceAtHeight(qreal y) const
{
    const auto after = std::upper_bound(
        pieces.cbegin(), pieces.cend(), y, [](qreal at, const ParagraphPiece &piece) {
            return at < piece.top;
        });
    // A y above the first top clamps to 0.
    return qMax<qsizetype>(0, after - pieces.cbegin() - 1);
}

} // namespace platform
