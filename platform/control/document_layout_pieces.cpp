// Long paragraphs laid out in pieces (see ParagraphPieces).
#include "platform/control/document_layout.h"

#include "rtf/character_properties.h"
#include "platform/control/hidden_text.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <tuple>
#include <vector>

namespace platform {

namespace {

// Paragraphs longer than this are laid out in pieces about PieceLength long: laying a piece out
// takes well under a millisecond.
constexpr int PiecedLength = 4096;
constexpr int PieceLength = 2048;
// How far past a line start of the paragraph's earlier layout a piece reaches, to find whether
// a line still starts there.
constexpr int LookAhead = 256;
// How far past where a piece would end a space is looked for to end it after.
constexpr int SpaceSearch = 64;
// The pieces that keep their layouts, a few screens' worth; the others are laid out again when
// drawn or hit.
constexpr qsizetype HeldLayouts = 32;
// The pieces an edit lays out again at once, a few milliseconds' worth: its lines may not meet
// the earlier ones again for long (in a text that repeats, never), and the rest is laid out when
// reached and measured at idle time.
constexpr qsizetype PiecesLaidOutAfterAnEdit = 8;
constexpr qreal Unbounded = 1e9;

// The paragraph's text from `from` to `to`, read in place: the paragraph's whole text would be
// copied. Not through a cursor, which would ask the layout for the paragraph it is laying out.
QString textOf(const QTextBlock &block, int from, int to)
{
    const QTextDocument &document = *block.document();
    QString text(to - from, Qt::Uninitialized);
    for (int i = from; i < to; ++i)
        text[i - from] = document.characterAt(block.position() + i);
    return text;
}

// Just after the first space from `at` on, looked for a little way; else at `at`, never between
// the halves of a surrogate pair.
int cutAfterSpace(const QString &text, int at)
{
    const int end = qMin<int>(text.size(), at + SpaceSearch);
    for (int i = at; i < end; ++i) {
        if (text.at(i).isSpace())
            return i + 1;
    }
    if (at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate())
        ++at;
    return qMin<int>(at, text.size());
}

// Whether the text at the offset starts with a letter of either direction.
bool startsWithLetter(const QString &text, int at)
{
    if (at >= text.size())
        return false;
    char32_t character = text.at(at).unicode();
    if (text.at(at).isHighSurrogate() && at + 1 < text.size())
        character = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    const QChar::Direction direction = QChar::direction(character);
    return direction == QChar::DirL || direction == QChar::DirR || direction == QChar::DirAL;
}

} // namespace

// The formats of the paragraph's fragments over stretches of it, read onward from its start.
class DocumentLayout::PieceFormats
{
public:
    // From the fragment given, one of the block's at or before where reading starts.
    explicit PieceFormats(const QTextBlock &block, QTextBlock::iterator from = {})
        : m_base(block.position())
        , m_fragment(from == QTextBlock::iterator() ? block.begin() : from)
    {}

    QTextBlock::iterator fragment() const { return m_fragment; }

    QList<QTextLayout::FormatRange> between(int from, int to)
    {
        while (!m_fragment.atEnd()
               && m_fragment.fragment().position() + m_fragment.fragment().length() - m_base
                      <= from)
            ++m_fragment;
        QList<QTextLayout::FormatRange> ranges;
        for (auto it = m_fragment; !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = fragment.position() - m_base;
            if (start >= to)
                break;
            const int first = qMax(start, from);
            const int last = qMin(start + fragment.length(), to);
            QTextCharFormat format = fragment.charFormat();
            if (rtf::isHidden(format))
                format.merge(hidingFormat());
            ranges.append({first - from, last - first, format});
        }
        return ranges;
    }

private:
    int m_base = 0;
    QTextBlock::iterator m_fragment;
};

bool DocumentLayout::laysOutInPieces(const QTextBlock &block) const
{
    if (block.length() <= PiecedLength || document()->pageSize().width() < 0 || block.textList()
        || frameOf(block) != document()->rootFrame() || block.blockFormat().nonBreakableLines()
        || !block.layout()->preeditAreaText().isEmpty()
        || (block.textDirection() == Qt::RightToLeft && !levelsLocal(block)))
        return false;
    // Objects are sized and drawn by the document's handlers, which only the paragraph's own
    // layout calls.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().objectType() != QTextFormat::NoObject)
            return false;
    }
    return true;
}

// Whether a right-to-left paragraph's text is ordered by the bidirectional algorithm as its pieces
// order it, each from one of its lines (see RightToLeftText). Elsewhere a character's level comes
// from text far before it: a bracket pair is resolved by what it holds and the strong text before
// its opening bracket (rule N0, over any distance), an embedding, override or isolate holds until
// its end, a European number after Arabic letters becomes an Arabic one, and neutrals between text
// of both directions take the paragraph's. A piece starts without any of that, and knowing where
// none of it spans a piece's start would take a pass over the text before each piece: such a
// paragraph is laid out whole. The text is read once, and what an edit inserts then.
bool DocumentLayout::levelsLocal(const QTextBlock &block) const
{
    ParagraphPieces &pieces = m_cache.piecesFor(block);
    const int from = m_edit.from - block.position();
    const int oldLength = block.length() - m_edit.added + m_edit.removed;
    const bool edited = m_edit.from >= 0 && from >= 0 && from < block.length();
    if (edited
        && (pieces.rightToLeftLength == oldLength || pieces.rightToLeftLength == block.length())) {
        pieces.rightToLeft.add(textOf(block, from, qMin(from + m_edit.added, block.length() - 1)));
    } else if (pieces.rightToLeftLength != block.length()) {
        pieces.rightToLeft = {};
        for (auto it = block.begin(); !it.atEnd(); ++it)
            pieces.rightToLeft.add(it.fragment().text());
    }
    pieces.rightToLeftLength = block.length();
    return pieces.rightToLeft.levelsLocal();
}

ParagraphPieces *DocumentLayout::piecesOf(const QTextBlock &block) const
{
    ParagraphPieces *pieces = m_cache.pieces(block);
    if (!pieces || pieces->lineWidth != lineWidthLimit()
        || (pieces->resumeAt < 0 && !m_cache.height(block).isMeasured()))
        return nullptr;
    return pieces;
}

bool DocumentLayout::laidOutInPieces(const QTextBlock &block) const
{
    return block.isValid() && piecesOf(block);
}

// Lays the paragraph's text out from `start`, where one of its lines starts, in a layout of its
// own a piece long, or as far as `stopAt` when given. The piece ends where a line starts at or
// past `stopAt`, or else where its layout's last line starts, since the text cut there may not
// end that line as the paragraph does; at the paragraph's end it takes every line. `next` is
// where the line after the piece starts, -1 at the end.
ParagraphPiece DocumentLayout::layOutPiece(const QTextBlock &block,
                                           PieceFormats &formats,
                                           LineSetup &setup,
                                           int start,
                                           int stopAt,
                                           int *next) const
{
    const int paragraphEnd = block.length() - 1;
    int reach = stopAt >= 0 ? stopAt + LookAhead : start + PieceLength;
    for (;;) {
        QString text = textOf(block, start, qMin(paragraphEnd, reach + SpaceSearch));
        if (reach < paragraphEnd)
            text.truncate(cutAfterSpace(text, reach - start));
        const bool toEnd = start + text.size() >= paragraphEnd;
        auto layout = std::make_shared<QTextLayout>(text, document()->defaultFont(), paintDevice());
        layout->setFormats(formats.between(start, start + int(text.size())));
        layout->setTextOption(setup.option);
        layout->setCacheEnabled(true);

        ParagraphPiece piece;
        piece.start = start;
        qreal y = 0;
        qreal bottom = 0;
        // The top of each line laid out, and the bottom of the lines above it.
        std::vector<std::pair<qreal, qreal>> before;
        // The next piece of a right-to-left paragraph starts with a letter, whose place the
        // caret is put by as in the whole paragraph: the caret at the start of a line that starts
        // with a number stands by the text before it, which the piece's layout does not hold.
        const auto mayStart = [&](int lineStart) {
            return !setup.rightToLeft || startsWithLetter(text, lineStart - start);
        };
        *next = -1;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            const int lineStart = start + line.textStart();
            const LineHeight height = layOutLine(*layout, line, setup, lineStart == 0, y);
            if (piece.lineCount > 0 && stopAt >= 0 && lineStart >= stopAt && mayStart(lineStart)) {
                *next = lineStart;
                break;
            }
            before.emplace_back(y, bottom);
            bottom = y + height.bottom;
            y += height.height;
            ++piece.lineCount;
        }
        layout->endLayout();
        if (*next < 0 && !toEnd) {
            // The last line ends where the text was cut.
            --piece.lineCount;
            while (piece.lineCount > 0
                   && !mayStart(start + layout->lineAt(piece.lineCount).textStart()))
                --piece.lineCount;
            if (piece.lineCount == 0) {
                // A line longer than the piece.
                reach = start + 2 * (reach - start);
                continue;
            }
            std::tie(y, bottom) = before[size_t(piece.lineCount)];
            *next = start + layout->lineAt(piece.lineCount).textStart();
        }
        piece.length = (*next < 0 ? paragraphEnd : *next) - start;
        piece.height = *next < 0 ? qMax(y, bottom) : y;
        piece.left = std::numeric_limits<qreal>::max();
        piece.linesTop = std::numeric_limits<qreal>::max();
        piece.right = piece.linesBottom = std::numeric_limits<qreal>::lowest();
        // As QTextLayout::boundingRect, over the piece's own lines.
        for (int i = 0; i < piece.lineCount; ++i) {
            const QTextLine line = layout->lineAt(i);
            piece.left = qMin(piece.left, line.x());
            piece.right = qMax(piece.right, line.x() + qMax(line.width(), line.naturalTextWidth()));
            piece.linesTop = qMin(piece.linesTop, line.y());
            piece.linesBottom = qMax(piece.linesBottom, line.y() + line.height());
            piece.widest = qMax(piece.widest, line.x() + line.naturalTextWidth() + setup.rightEdge);
        }
        piece.layout = std::move(layout);
        piece.used = ++m_cache.pieceUses;
        return piece;
    }
}

// Lays the paragraph out in pieces, on from where it was left when laid out only so far, as far as
// the reach; once it is whole its height is measured. True when it is whole.
bool DocumentLayout::layOutPiecesTo(const QTextBlock &block, const PieceReach &reach) const
{
    if (const ParagraphPieces *pieces = piecesOf(block); pieces && pieces->resumeAt < 0)
        return true;
    const Lines lines = layOutPieces(block, reach);
    if (m_cache.pieces(block)->resumeAt >= 0)
        return false;
    const int before = LayoutCache::extent(block);
    m_cache.widest = qMax(m_cache.widest, lines.widest);
    m_cache.setHeight(block, ParagraphHeight::measured(toUnits(lines.height)));
    refreshExtent(block);
    if (LayoutCache::extent(block) != before)
        m_cache.heightsChangedFrom(top(block));
    return true;
}

// Lays the paragraph out in pieces. After an edit inside it, from the piece before the edit (the
// one before that when the edit is in the piece's first line, which the line before may take),
// until a piece ends where a line started before the edit: from there on the lines are the same.
// Where none has a few pieces on, it is laid out so far.
DocumentLayout::Lines DocumentLayout::layOutPieces(const QTextBlock &block,
                                                   const PieceReach &reach) const
{
    const qreal width = lineWidthLimit();
    ParagraphPieces &pieces = m_cache.piecesFor(block);
    const int from = m_edit.from - block.position();
    const int oldLength = block.length() - m_edit.added + m_edit.removed;
    const bool edited = m_edit.from >= 0 && pieces.lineWidth == width && !pieces.pieces.empty()
                        && pieces.resumeAt < 0 && pieces.length == oldLength && from >= 0
                        && from + m_edit.removed < oldLength;
    const bool unchanged = m_edit.from < 0 && pieces.length == block.length()
                           && pieces.lineWidth == width && !pieces.pieces.empty();
    if (unchanged && pieces.resumeAt < 0 && m_cache.height(block).isMeasured())
        return {pieces.height(), pieces.widest};
    if (m_edit.from >= 0 && pieces.resumeAt >= 0 && pieces.lineWidth == width
        && pieces.length == oldLength && from >= 0) {
        // Laid out so far: what the edit may change is laid out again when reached. The line
        // before the edit's piece may take the edit's start, as below.
        if (from <= pieces.resumeAt && !pieces.pieces.empty()) {
            const qsizetype kept = qMax<qsizetype>(0, pieces.pieceAt(from) - 1);
            pieces.resumeAt = pieces.pieces[size_t(kept)].start;
            pieces.pieces.resize(size_t(kept));
        }
        pieces.resumeFragment = {};
        pieces.length = block.length();
        return {pieces.height(), pieces.widest};
    }
    const bool resuming = m_edit.from < 0 && pieces.length == block.length()
                          && pieces.lineWidth == width && pieces.resumeAt >= 0;
    const bool partly = reach.height >= 0 || reach.offset >= 0 || reach.clock;

    std::vector<ParagraphPiece> old;
    qsizetype restart = 0;
    if (edited) {
        restart = pieces.pieceAt(from);
        const ParagraphPiece &piece = pieces.pieces[size_t(restart)];
        if (restart > 0
            && (!piece.layout || from - piece.start <= piece.layout->lineAt(0).textLength()))
            --restart;
        old.assign(std::make_move_iterator(pieces.pieces.begin() + restart),
                   std::make_move_iterator(pieces.pieces.end()));
        pieces.pieces.resize(size_t(restart));
    } else if (!resuming) {
        pieces.pieces.clear();
    }
    const int shift = m_edit.added - m_edit.removed;
    const int editEnd = from + m_edit.removed;
    // The earlier pieces that start after the edit, where lines may start still.
    size_t candidate = 0;
    while (candidate < old.size() && old[candidate].start < editEnd)
        ++candidate;
    if (!edited)
        candidate = old.size();

    PieceFormats formats(block, resuming ? pieces.resumeFragment : QTextBlock::iterator());
    LineSetup setup = lineSetup(block, width);
    int start = resuming ? pieces.resumeAt : old.empty() ? 0 : old.front().start;
    qreal y = resuming ? pieces.height() : old.empty() ? 0 : old.front().top;
    pieces.resumeAt = -1;
    for (bool laidOut = false;; laidOut = true) {
        const bool reached = !pieces.pieces.empty()
                             && (reach.clock ? laidOut && reach.clock->elapsed() >= MeasureStepMs
                                             : y > reach.height && start > reach.offset);
        const bool farFromEdit
            = edited && qsizetype(pieces.pieces.size()) - restart >= PiecesLaidOutAfterAnEdit;
        if ((partly && reached) || farFromEdit) {
            pieces.resumeAt = start;
            pieces.resumeFragment = formats.fragment();
            break;
        }
        while (candidate < old.size() && old[candidate].start + shift <= start)
            ++candidate;
        const int stopAt
            = candidate < old.size() && old[candidate].start + shift - start <= 2 * PieceLength
                  ? old[candidate].start + shift
                  : -1;
        int next = -1;
        ParagraphPiece piece = layOutPiece(block, formats, setup, start, stopAt, &next);
        piece.top = y;
        y += piece.height;
        pieces.pieces.push_back(std::move(piece));
        if (next < 0)
            break;
        if (next == stopAt) {
            for (; candidate < old.size(); ++candidate) {
                ParagraphPiece &same = old[candidate];
                same.start += shift;
                same.top = y;
                y += same.height;
                pieces.pieces.push_back(std::move(same));
            }
            break;
        }
        start = next;
    }
    pieces.length = block.length();
    pieces.lineWidth = width;
    pieces.widest = 0;
    pieces.left = pieces.linesTop = std::numeric_limits<qreal>::max();
    pieces.right = pieces.linesBottom = std::numeric_limits<qreal>::lowest();
    for (const ParagraphPiece &piece : pieces.pieces) {
        pieces.widest = qMax(pieces.widest, piece.widest);
        pieces.left = qMin(pieces.left, piece.left);
        pieces.right = qMax(pieces.right, piece.right);
        pieces.linesTop = qMin(pieces.linesTop, piece.top + piece.linesTop);
        pieces.linesBottom = qMax(pieces.linesBottom, piece.top + piece.linesBottom);
    }
    dropOldLayouts(pieces);
    return {pieces.height(), pieces.widest};
}

void DocumentLayout::dropOldLayouts(ParagraphPieces &pieces) const
{
    std::vector<ParagraphPiece *> held;
    for (ParagraphPiece &piece : pieces.pieces) {
        if (piece.layout)
            held.push_back(&piece);
    }
    if (qsizetype(held.size()) <= HeldLayouts)
        return;
    const auto keptFrom = held.end() - HeldLayouts;
    std::nth_element(held.begin(), keptFrom, held.end(), [](const auto *a, const auto *b) {
        return a->used < b->used;
    });
    for (auto it = held.begin(); it != keptFrom; ++it)
        (*it)->layout.reset();
}

// The piece's layout, laid out again if it was dropped, at its place in the document.
QTextLayout &
DocumentLayout::pieceLayout(const QTextBlock &block, ParagraphPieces &pieces, qsizetype index) const
{
    ParagraphPiece &piece = pieces.pieces[size_t(index)];
    if (!piece.layout) {
        PieceFormats formats(block);
        LineSetup setup = lineSetup(block, pieces.lineWidth);
        const bool last = index + 1 == qsizetype(pieces.pieces.size()) && pieces.resumeAt < 0;
        int next = -1;
        ParagraphPiece again = layOutPiece(
            block, formats, setup, piece.start, last ? -1 : piece.start + piece.length, &next);
        piece.layout = std::move(again.layout);
        piece.used = ++m_cache.pieceUses;
        dropOldLayouts(pieces);
    }
    piece.used = ++m_cache.pieceUses;
    piece.layout->setPosition(block.layout()->position() + QPointF(0, piece.top));
    return *piece.layout;
}

QRectF DocumentLayout::piecesRect(const ParagraphPieces &pieces) const
{
    return {pieces.left,
            pieces.linesTop,
            pieces.right - pieces.left,
            pieces.linesBottom - pieces.linesTop};
}

// As hitTest takes a point within a paragraph's lines, in the piece whose lines hold its height.
int DocumentLayout::pieceOffsetAt(const QTextBlock &block,
                                  ParagraphPieces &pieces,
                                  const QPointF &local,
                                  Qt::HitTestAccuracy accuracy,
                                  bool *exact) const
{
    const qsizetype index = pieces.pieceAtHeight(local.y());
    const QTextLayout &layout = pieceLayout(block, pieces, index);
    const ParagraphPiece &piece = pieces.pieces[size_t(index)];
    const int offset
        = lineOffsetAt(layout, local - QPointF(0, piece.top), accuracy, exact, piece.lineCount);
    // Past the start of a right-to-left line, QTextLine::xToCursor gives the position before it,
    // the end of the line before, which a piece's first line has not in its layout.
    const QRectF firstLine = layout.lineAt(0).naturalTextRect().translated(0, piece.top);
    if (offset == 0 && index > 0 && layout.textOption().textDirection() == Qt::RightToLeft
        && local.x() > firstLine.right() && local.y() >= firstLine.top()
        && local.y() < firstLine.bottom())
        return piece.start - 1;
    return piece.start + offset;
}

void DocumentLayout::drawPieces(QPainter *painter,
                                const PaintContext &context,
                                const QTextBlock &block,
                                const QList<QTextLayout::FormatRange> &selections,
                                const QRectF &clip) const
{
    const QPointF origin = block.layout()->position();
    layOutPiecesTo(block, {clip.bottom() - origin.y(), -1});
    ParagraphPieces &pieces = *piecesOf(block);
    // The paragraph's own last piece, when it is laid out whole.
    const qsizetype last = qsizetype(pieces.pieces.size()) - (pieces.resumeAt < 0 ? 1 : 0);
    const int cursor = m_caretInPieces.value_or(context.cursorPosition) - block.position();
    for (qsizetype i = qMax<qsizetype>(0, pieces.pieceAtHeight(clip.top() - origin.y()) - 1);
         i < qsizetype(pieces.pieces.size())
         && pieces.pieces[size_t(i)].top + origin.y() <= clip.bottom();
         ++i) {
        QTextLayout &layout = pieceLayout(block, pieces, i);
        const ParagraphPiece &piece = pieces.pieces[size_t(i)];
        // The next piece's first line, which the layout holds too, is drawn by that piece.
        const qreal bottom = i == last ? piece.linesBottom : piece.height;
        const qreal bandTop = origin.y() + piece.top + piece.linesTop;
        const QRectF band
            = clip & QRectF(clip.left(), bandTop, clip.width(), bottom - piece.linesTop);
        if (band.isEmpty())
            continue;
        // Every selection of the paragraph, where it stands from the piece: one that starts
        // before it has its first line selected whole, and any has the layout clip the text
        // drawn to the text area, as Qt's layout does for the paragraph.
        QList<QTextLayout::FormatRange> own = selections;
        for (QTextLayout::FormatRange &range : own)
            range.start -= piece.start;
        painter->save();
        // Glyphs reach a little past the text area, and are drawn there unless the paragraph
        // holds a selection: QTextLayout::draw then clips the text to the layout's bounds
        // within the clip given.
        QRectF drawn(-Unbounded / 2, bandTop, Unbounded, bottom - piece.linesTop);
        if (!selections.isEmpty())
            drawn.setLeft(qMax(clip.left(), origin.x() + pieces.left));
        painter->setClipRect(drawn, Qt::IntersectClip);
        layout.draw(painter, QPointF(), own, band);
        if (cursor >= piece.start
            && (cursor < piece.start + piece.length
                || (i == last && cursor == piece.start + piece.length)))
            layout.drawCursor(painter, QPointF(), cursor - piece.start, m_cursorWidth);
        painter->restore();
    }
}

QTextLine DocumentLayout::pieceLineAt(int position, QPointF *origin, int *lineStart) const
{
    const QTextBlock block = document()->findBlock(position);
    if (!laidOutInPieces(block))
        return {};
    place(block);
    const int offset = position - block.position();
    layOutPiecesTo(block, {-1, offset});
    ParagraphPieces *pieces = piecesOf(block);
    const qsizetype index = pieces->pieceAt(offset);
    const QTextLayout &layout = pieceLayout(block, *pieces, index);
    const ParagraphPiece &piece = pieces->pieces[size_t(index)];
    *origin = layout.position();
    *lineStart = block.position() + piece.start;
    return layout.lineForTextPosition(offset - piece.start);
}

QRectF DocumentLayout::caretRect(int position) const
{
    QPointF origin;
    int start = 0;
    const QTextLine line = pieceLineAt(position, &origin, &start);
    if (!line.isValid())
        return {};
    return {origin.x() + line.cursorToX(position - start),
            origin.y() + line.y(),
            qreal(m_cursorWidth),
            line.height()};
}

int DocumentLayout::previousCursorPosition(int position, QTextLayout::CursorMode mode) const
{
    return stepInPieces(position, -1, mode);
}

int DocumentLayout::nextCursorPosition(int position, QTextLayout::CursorMode mode) const
{
    return stepInPieces(position, 1, mode);
}

// A piece starts where a line does, after a break between words: a word that ends a piece ends
// in its layout, and one before a piece's start starts in the piece before.
int DocumentLayout::stepInPieces(int position, int step, QTextLayout::CursorMode mode) const
{
    const QTextBlock block = document()->findBlock(position);
    const int offset = position - block.position();
    if (laidOutInPieces(block))
        layOutPiecesTo(block, {-1, offset + 1});
    ParagraphPieces *pieces = laidOutInPieces(block) ? piecesOf(block) : nullptr;
    if (!pieces || (step < 0 && offset == 0) || (step > 0 && offset >= block.length() - 1))
        return position;
    // Backwards from a piece's start in the piece before: a piece's layout starts at its own.
    const qsizetype index = pieces->pieceAt(step < 0 ? offset - 1 : offset);
    const QTextLayout &layout = pieceLayout(block, *pieces, index);
    const int start = pieces->pieces[size_t(index)].start;
    const int inPiece = offset - start;
    return block.position() + start
           + (step < 0 ? layout.previousCursorPosition(inPiece, mode)
                       : layout.nextCursorPosition(inPiece, mode));
}

std::pair<int, int> DocumentLayout::lineAt(int position) const
{
    QPointF origin;
    int start = 0;
    const QTextLine line = pieceLineAt(position, &origin, &start);
    if (!line.isValid())
        return {position, 0};
    return {start + line.textStart(), line.textLength()};
}

} // namespace platform
