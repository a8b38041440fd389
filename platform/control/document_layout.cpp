#include "platform/control/document_layout.h"

#include "platform/control/hidden_text.h"
#include "platform/control/image_object.h"
#include "platform/control/qt_layout_parity.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QTimerEvent>

#include <cmath>
#include <limits>

namespace platform {

namespace {

// An edit that touches more paragraphs and characters than this (a load, a new wrap width, a
// format given to the whole text, Replace All, their undo) is laid out at once nowhere: what is
// drawn or asked for is laid out then, the rest is estimated and measured at idle time. Below
// both, as in a small document, it is exact at once.
constexpr int BlocksLaidOutAtOnce = 64;
constexpr int CharactersLaidOutAtOnce = 32 * 1024;
constexpr qreal Unbounded = 1e9;

// The direction QTextDocumentLayoutPrivate::layoutBlock in Qt 6.4 lays the paragraph out in.
Qt::LayoutDirection directionOf(const QTextBlock &block, const QTextBlockFormat &format)
{
    Qt::LayoutDirection direction = format.layoutDirection();
    if (direction == Qt::LayoutDirectionAuto)
        direction = block.document()->defaultTextOption().textDirection();
    // Only a document without a default direction pays for the scan of the paragraph's text.
    if (direction == Qt::LayoutDirectionAuto)
        direction = block.textDirection();
    return direction;
}

} // namespace

DocumentLayout::DocumentLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
{
    registerHandler(QTextFormat::ImageObject, new ImageObject(this));
}

void DocumentLayout::setCursorWidth(int width)
{
    m_cursorWidth = width;
}

// As QTextDocumentLayoutPrivate::scaleToDevice, against Qt's default 96 dots per inch.
qreal DocumentLayout::scale() const
{
    const QPaintDevice *device = paintDevice();
    return device && device->logicalDpiY() != 96 ? device->logicalDpiY() / 96.0 : 1.0;
}

// Paragraph spacing collapses: the larger of the space below the paragraph before and the space
// above this one, as QTextDocumentLayoutPrivate::layoutFlow adds it. The first paragraph keeps
// none.
qreal DocumentLayout::gapAbove(const QTextBlock &block, const QTextBlockFormat &format) const
{
    const QTextBlock previous = block.previous();
    // Nor does the paragraph after a table, nor the table itself.
    if (!previous.isValid() || frameOf(previous) != frameOf(block))
        return 0;
    const qreal gap = qMax(format.topMargin(), previous.blockFormat().bottomMargin());
    return gap > 0 ? gap * scale() : 0;
}

qreal DocumentLayout::lineWidthLimit() const
{
    // While suspended, what is laid out keeps the width of before.
    if (document()->pageSize().isNull() && m_laidOutWidth >= 0)
        return m_laidOutWidth;
    const qreal pageWidth = document()->pageSize().width();
    return pageWidth < 0 ? Unbounded : pageWidth - 2 * document()->documentMargin();
}

// How the paragraph's lines are laid out `lineWidth` wide, as
// QTextDocumentLayoutPrivate::layoutBlock in Qt 6.4 lays them out.
DocumentLayout::LineSetup DocumentLayout::lineSetup(const QTextBlock &block, qreal lineWidth) const
{
    QTextDocument *doc = document();
    LineSetup setup;
    setup.format = block.blockFormat();
    const QTextBlockFormat &format = setup.format;
    const Qt::LayoutDirection direction = directionOf(block, format);
    setup.rightToLeft = direction == Qt::RightToLeft;

    QTextOption &option = setup.option;
    option = doc->defaultTextOption();
    option.setTextDirection(direction);
    option.setTabs(format.tabPositions());
    const Qt::Alignment alignment = format.hasProperty(QTextFormat::BlockAlignment)
                                        ? format.alignment()
                                        : doc->defaultTextOption().alignment();
    option.setAlignment(QStyle::visualAlignment(direction, alignment));
    if (format.nonBreakableLines() || doc->pageSize().width() < 0)
        option.setWrapMode(QTextOption::ManualWrap);
    setup.wrapAnywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;

    qreal indent = format.indent();
    if (const QTextList *list = block.textList())
        indent += list->format().indent();
    indent *= scale() * doc->indentWidth();
    setup.leftEdge = format.leftMargin() + (setup.rightToLeft ? 0 : indent);
    setup.rightEdge = format.rightMargin() + (setup.rightToLeft ? indent : 0);
    setup.available = lineWidth - setup.leftEdge - setup.rightEdge;
    setup.scale = scale();
    return setup;
}

// Breaks the line, the paragraph's first when firstLine, and puts it at y; as layoutBlock does.
LineHeight DocumentLayout::layOutLine(
    QTextLayout &layout, QTextLine line, LineSetup &setup, bool firstLine, qreal y) const
{
    line.setLeadingIncluded(true);
    const qreal textIndent = firstLine ? setup.format.textIndent() : 0;
    const qreal width = setup.available - textIndent;
    line.setLineWidth(width);
    if (line.naturalTextWidth() > width) {
        // A word longer than the line is broken anywhere where the wrap mode allows it, and
        // what still does not fit (a glyph wider than a narrow cell) takes the line whole, as
        // QTextDocumentLayoutPrivate::layoutBlock in Qt 6.4 does.
        if (setup.wrapAnywhere) {
            setup.option.setWrapMode(QTextOption::WrapAnywhere);
            layout.setTextOption(setup.option);
            line.setLineWidth(width);
        }
        if (line.naturalTextWidth() > width)
            line.setLineWidth(qMax(line.naturalTextWidth(), width));
        if (setup.wrapAnywhere) {
            setup.option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(setup.option);
        }
    }
    const LineHeight height = lineHeight(line, setup.format, setup.scale);
    line.setPosition(
        QPointF(setup.leftEdge + (setup.rightToLeft ? 0 : textIndent), y - height.adjustment));
    return height;
}

// Lays the paragraph's lines out `lineWidth` wide, relative to the paragraph's top.
DocumentLayout::Lines
DocumentLayout::layOutLines(const QTextBlock &block, qreal lineWidth, QTextLayout *layout) const
{
    if (!layout)
        layout = block.layout();
    LineSetup setup = lineSetup(block, lineWidth);
    layout->setTextOption(setup.option);
    hideHiddenText(block, *layout);

    qreal y = 0;
    qreal bottom = 0;
    qreal widest = 0;
    bool firstLine = true;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        const LineHeight height = layOutLine(*layout, line, setup, firstLine, y);
        firstLine = false;
        bottom = y + height.bottom;
        y += height.height;
        widest = qMax(widest, line.x() + line.naturalTextWidth() + setup.rightEdge);
    }
    layout->endLayout();
    return {qMax(y, bottom), widest};
}

// Lays a paragraph of the document's own flow out and keeps its height.
void DocumentLayout::measure(const QTextBlock &block, QTextLayout *layout) const
{
    const bool inPieces = laysOutInPieces(block);
    if (!inPieces)
        m_cache.dropPieces(block);
    const Lines lines = inPieces ? layOutPieces(block, PieceReach())
                                 : layOutLines(block, lineWidthLimit(), layout);
    m_cache.widest = qMax(m_cache.widest, lines.widest);
    m_cache.setHeight(block, ParagraphHeight::measured(toUnits(lines.height)));
}

// Stands in for a paragraph not laid out yet: its length in average characters over the line
// width, in lines of the document's font.
void DocumentLayout::estimate(const QTextBlock &block) const
{
    // A paragraph laid out in pieces so far: the rest in the lines of what is laid out.
    if (const ParagraphPieces *pieces = m_cache.pieces(block); pieces && pieces->resumeAt > 0) {
        const qreal height = pieces->height() * block.length() / pieces->resumeAt;
        m_cache.setHeight(block, ParagraphHeight::estimated(toUnits(height)));
        return;
    }
    const qreal lines = qMax(1.0, std::ceil(block.length() / m_estimatedLineLength));
    m_cache.setHeight(block, ParagraphHeight::estimated(toUnits(lines * m_estimatedLineHeight)));
}

// A paragraph's extent in the block map: the gap above it and its height.
void DocumentLayout::refreshExtent(const QTextBlock &block) const
{
    if (!block.isVisible()) {
        m_cache.setExtent(block, 0);
        return;
    }
    int height = m_cache.height(block).units();
    // A measured table's height is on its first paragraph (see layOutOuterTable). An empty
    // paragraph just before a table takes no room, nor one just after it, beside its last row,
    // as QTextDocumentLayoutPrivate::layoutFlow places them (isEmptyBlockBeforeTable,
    // isEmptyBlockAfterTable).
    if (outerTable(block)) {
        m_cache.setExtent(block, height);
        return;
    }
    if (precedesTable(block) || (block.length() == 1 && tableBefore(block)))
        height = 0;
    m_cache.setExtent(block, toUnits(gapAbove(block, block.blockFormat())) + height);
}

qreal DocumentLayout::top(const QTextBlock &block) const
{
    const int gap = toUnits(gapAbove(block, block.blockFormat()));
    return document()->documentMargin() + fromUnits(LayoutCache::extentAbove(block) + gap);
}

// Lays the paragraph out if it is not, and puts it where the paragraphs above it end.
void DocumentLayout::place(const QTextBlock &block) const
{
    if (QTextFrame *table = outerTable(block)) {
        placeTable(table);
        placeRowAt(table, block.position());
        return;
    }
    QTextLayout *layout = block.layout();
    if (layout->lineCount() == 0 && !piecesOf(block) && laysOutInPieces(block)) {
        // Its first piece, and further ones as far as they are drawn or hit: idle time measures
        // the rest. A height it has is an estimate meanwhile.
        if (const ParagraphHeight height = m_cache.height(block); height.isMeasured()) {
            m_cache.setHeight(block, height.toEstimate());
            m_cache.measureFrom(block.position());
        }
        layOutPiecesTo(block, {0, 0});
    } else if (layout->lineCount() == 0 && !piecesOf(block)) {
        const int before = LayoutCache::extent(block);
        measure(block);
        refreshExtent(block);
        if (LayoutCache::extent(block) != before)
            m_cache.heightsChangedFrom(top(block));
    }
    if (QTextFrame *table = tableBefore(block); table && block.length() == 1) {
        placeAfterTable(block, table);
        return;
    }
    layout->setPosition(QPointF(document()->documentMargin(), top(block)));
}

// Out of view only the height is kept, so the paragraph is laid out in a layout of its own that
// goes again: the paragraph's own would stay, lines cleared, a few hundred bytes each (2.7 GB for
// 6.7 million short lines). Drawing lays it out again.
void DocumentLayout::measureOutOfView(const QTextBlock &block) const
{
    const int before = LayoutCache::extent(block);
    QTextLayout measured(block);
    measure(block, &measured);
    refreshExtent(block);
    if (LayoutCache::extent(block) != before)
        m_cache.heightsChangedFrom(top(block));
}

// Measures the estimated paragraphs up to a screen's height above the block: otherwise drawing
// them would push the block out of a view just put around it.
void DocumentLayout::measureBefore(const QTextBlock &block) const
{
    QTextBlock above = block;
    if (QTextFrame *table = outerTable(block))
        above = document()->findBlock(table->firstPosition());
    qreal height = 0;
    for (above = above.previous(); above.isValid() && height < ScreenHeight;
         above = above.previous()) {
        if (QTextFrame *table = outerTable(above)) {
            above = document()->findBlock(table->firstPosition());
            if (m_cache.height(above).isEstimated())
                layOutOuterTable(table);
        } else if (above.isVisible() && m_cache.height(above).isEstimated()) {
            measureOutOfView(above);
        }
        height += extentHeight(above);
    }
}

qreal DocumentLayout::extentTop(const QTextBlock &block) const
{
    return document()->documentMargin() + fromUnits(LayoutCache::extentAbove(block));
}

qreal DocumentLayout::extentHeight(const QTextBlock &block) const
{
    return fromUnits(LayoutCache::extent(block));
}

QTextBlock DocumentLayout::blockAt(qreal y) const
{
    QTextDocument *doc = document();
    const QTextBlock last = doc->lastBlock();
    const int offset = toUnits(y - doc->documentMargin());
    if (offset <= 0)
        return doc->firstBlock();
    if (offset >= LayoutCache::extentAbove(last) + LayoutCache::extent(last))
        return last;
    const QTextBlock block = doc->findBlockByLineNumber(offset);
    return block.isValid() ? block : last;
}

QSizeF DocumentLayout::documentSize() const
{
    const QTextDocument *doc = document();
    const QTextBlock last = doc->lastBlock();
    const qreal margin = doc->documentMargin();
    const qreal height = fromUnits(LayoutCache::extentAbove(last) + LayoutCache::extent(last));
    const qreal pageWidth = doc->pageSize().width();
    return {qMax(pageWidth, m_cache.widest + 2 * margin), height + 2 * margin};
}

QRectF DocumentLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid() || !block.isVisible())
        return {};
    // Asked for a paragraph not measured yet, usually to scroll the view to it.
    if (block.layout()->lineCount() == 0 && m_cache.height(block).isEstimated())
        measureBefore(block);
    place(block);
    // From the paragraph's position, whatever its margins, as
    // QTextDocumentLayout::blockBoundingRect gives it.
    const QTextLayout *layout = block.layout();
    if (const ParagraphPieces *pieces = piecesOf(block))
        return {layout->position(), piecesRect(*pieces).size()};
    return {layout->position(), layout->boundingRect().size()};
}

QRectF DocumentLayout::frameBoundingRect(QTextFrame *frame) const
{
    if (frame == document()->rootFrame())
        return {QPointF(), documentSize()};
    QTextFrame *outer = frame;
    while (outer->parentFrame() && outer->parentFrame() != document()->rootFrame())
        outer = outer->parentFrame();
    if (!qobject_cast<QTextTable *>(outer))
        return {};
    placeTable(outer);
    placeRowAt(outer, frame->firstPosition());
    const auto found = m_cache.tables.constFind(frame);
    if (found == m_cache.tables.constEnd() || !found->table)
        return {};
    // At the table's first cell, as QTextDocumentLayoutPrivate::frameBoundingRectInternal puts it.
    return {found->contentOrigin(found->table->cellAt(0, 0)), found->size};
}

int DocumentLayout::hitTest(const QPointF &exactPoint, Qt::HitTestAccuracy accuracy) const
{
    const QPointF point = inFixedPoint(exactPoint);
    QTextBlock block = blockAt(point.y());
    // On an edge between a table or a paragraph and the next one, the one above takes the point,
    // as in QTextDocumentLayoutPrivate::hitTest over the root frame's flow.
    QTextFrame *table = outerTable(block);
    if (const QTextBlock previous = block.previous(); !table && previous.isValid()) {
        // The table above, or the one the empty paragraph above stands beside.
        QTextFrame *above = outerTable(previous);
        if (!above && previous.length() == 1)
            above = tableBefore(previous);
        if (above) {
            const TableGeometry &geometry = placeTable(above);
            if (point.y() <= geometry.origin.y() + geometry.size.height())
                table = above;
        }
    } else if (table && previous.isValid() && !precedesTable(previous)
               && point.y() <= placeTable(table).origin.y()) {
        table = nullptr;
        block = previous;
    }
    if (table) {
        placeTable(table);
        int position = 0;
        const Hit hit = hitTable(table, point, &position, accuracy);
        if (hit == Hit::Exact || hit == Hit::Inside)
            return accuracy == Qt::ExactHit && hit != Hit::Exact ? -1 : position;
        return hitAfterTable(table, point, position, accuracy);
    }
    // Where the lines stand, which the lines of a set line height leave: Qt's layout hits them
    // there, and takes a point below them, in the room a proportional line height leaves, for
    // before the next paragraph.
    const auto linesRect = [this, &point](const QTextBlock &of) {
        blockBoundingRect(of);
        if (const ParagraphPieces *pieces = piecesOf(of); pieces && pieces->resumeAt >= 0)
            layOutPiecesTo(of, {point.y() - of.layout()->position().y(), -1});
        if (const ParagraphPieces *pieces = piecesOf(of))
            return piecesRect(*pieces).translated(of.layout()->position());
        return of.layout()->boundingRect().translated(of.layout()->position());
    };
    if (const QTextBlock next = block.next();
        next.isValid() && !outerTable(next) && point.y() > linesRect(block).bottom())
        block = next;
    if (const QTextBlock previous = block.previous(); previous.isValid() && !outerTable(previous)) {
        const QRectF above = linesRect(previous);
        if (point.y() >= above.top() && point.y() <= above.bottom())
            block = previous;
    }
    const QRectF text = linesRect(block);
    bool exact = false;
    int position = block.position();
    if (point.y() < text.top()) {
        // In the space above a paragraph: its start.
    } else if (point.y() > text.bottom()) {
        position += block.length() - 1;
    } else {
        const QTextLayout *layout = block.layout();
        const QPointF local = point - layout->position();
        if (ParagraphPieces *pieces = piecesOf(block))
            position += pieceOffsetAt(block, *pieces, local, accuracy, &exact);
        else
            position += lineOffsetAt(*layout, local, accuracy, &exact);
    }
    if (accuracy == Qt::ExactHit && !exact)
        return -1;
    return std::clamp(position, 0, document()->characterCount() - 1);
}

// As QTextDocumentLayoutPrivate::hitTest for a block goes over its lines.
int DocumentLayout::lineOffsetAt(const QTextLayout &layout,
                                 const QPointF &local,
                                 Qt::HitTestAccuracy accuracy,
                                 bool *exact,
                                 int lineCount)
{
    *exact = false;
    int offset = 0;
    const int lines = lineCount < 0 ? layout.lineCount() : lineCount;
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF rect = line.naturalTextRect();
        if (rect.top() > local.y()) {
            offset = qMin(offset, line.textStart());
        } else if (rect.bottom() <= local.y()) {
            offset = qMax(offset, line.textStart() + line.textLength());
        } else {
            *exact = rect.left() <= local.x() && rect.right() >= local.x();
            return line.xToCursor(local.x(),
                                  accuracy == Qt::ExactHit ? QTextLine::CursorOnCharacter
                                                           : QTextLine::CursorBetweenCharacters);
        }
    }
    return offset;
}

void DocumentLayout::draw(QPainter *painter, const PaintContext &context)
{
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(), documentSize());
    // Selections that run past a line's end stop at the text area, as
    // QTextDocumentLayoutPrivate::drawBlock cuts them at its clipRect.
    const qreal margin = document()->documentMargin();
    const QRectF textArea(margin, clip.top(), documentSize().width() - 2 * margin, clip.height());
    for (QTextBlock block = blockAt(clip.top()); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        if (QTextFrame *table = outerTable(block)) {
            if (placeTable(table).origin.y() > clip.bottom())
                break;
            drawTable(painter, context, table, clip & textArea);
            block = document()->findBlock(table->lastPosition());
            continue;
        }
        place(block);
        if (block.layout()->position().y() > clip.bottom())
            break;
        drawPageBreak(painter, context, block, textArea);
        drawBlock(painter, context, block, clip & textArea);
    }
}

// A paragraph that starts a page has a dashed line across the text area above it, amid the space
// between it and the paragraph before: the document has no pages to show the break by.
void DocumentLayout::drawPageBreak(QPainter *painter,
                                   const PaintContext &context,
                                   const QTextBlock &block,
                                   const QRectF &textArea) const
{
    const QTextBlock previous = block.previous();
    if (!previous.isValid()
        || !((block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
             || (previous.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)))
        return;
    const qreal y
        = std::floor(block.layout()->position().y() - gapAbove(block, block.blockFormat()) / 2)
          + 0.5;
    painter->save();
    painter->setPen(QPen(context.palette.color(QPalette::Mid), 0, Qt::DashLine));
    painter->drawLine(QPointF(textArea.left(), y), QPointF(textArea.right(), y));
    painter->restore();
}

// As QTextDocumentLayoutPrivate::drawBlock.
void DocumentLayout::drawBlock(QPainter *painter,
                               const PaintContext &context,
                               const QTextBlock &block,
                               const QRectF &clip) const
{
    QTextLayout *layout = block.layout();
    const QTextBlockFormat format = block.blockFormat();
    const QBrush background = format.background();
    if (background != Qt::NoBrush) {
        const QRectF rect = blockBoundingRect(block);
        painter->fillRect(rect, background);
    }

    const int start = block.position();
    const int length = block.length();
    QList<QTextLayout::FormatRange> selections;
    const QTextCharFormat *startSelected = nullptr;
    for (const Selection &selection : context.selections) {
        const int from = selection.cursor.selectionStart() - start;
        const int to = selection.cursor.selectionEnd() - start;
        if (from < 0 && to >= 1)
            startSelected = &selection.format;
        if (from < length && to > 0 && to > from) {
            selections.append({from, to - from, selection.format});
        } else if (!selection.cursor.hasSelection()
                   && selection.format.hasProperty(QTextFormat::FullWidthSelection)
                   && block.contains(selection.cursor.position())) {
            const int at = selection.cursor.position();
            QTextLayout::FormatRange range{0, 0, selection.format};
            if (laidOutInPieces(block)) {
                const auto [lineStart, lineLength] = lineAt(at);
                range.start = lineStart - start;
                range.length = lineLength;
            } else {
                const QTextLine line = layout->lineForTextPosition(at - start);
                range.start = line.textStart();
                range.length = line.textLength();
            }
            if (range.start + range.length == length - 1)
                ++range.length;
            selections.append(range);
        }
    }
    if (block.textList())
        drawListItem(painter, context, block, startSelected);

    const QPen pen = painter->pen();
    painter->setPen(context.palette.color(QPalette::Text));
    if (piecesOf(block)) {
        drawPieces(painter, context, block, selections, clip);
        painter->setPen(pen);
        return;
    }
    layout->draw(painter, QPointF(), selections, clip);
    const int cursor = context.cursorPosition;
    if ((cursor >= start && cursor < start + length)
        || (cursor < -1 && !layout->preeditAreaText().isEmpty())) {
        const int offset
            = cursor < -1 ? layout->preeditAreaPosition() - (cursor + 2) : cursor - start;
        layout->drawCursor(painter, QPointF(), offset, m_cursorWidth);
    }
    painter->setPen(pen);
}

// The bullet or number a space's width before the first line of a list item, in the colours of
// a selection that covers the item's start, as QTextDocumentLayoutPrivate::drawListItem draws
// it.
void DocumentLayout::drawListItem(QPainter *painter,
                                  const PaintContext &context,
                                  const QTextBlock &block,
                                  const QTextCharFormat *selected) const
{
    const QTextLayout *layout = block.layout();
    if (layout->lineCount() == 0)
        return;
    const QTextList *list = block.textList();
    const QTextBlockFormat blockFormat = block.blockFormat();
    const auto style = blockFormat.hasProperty(QTextFormat::ListStyle)
                           ? QTextListFormat::Style(blockFormat.intProperty(QTextFormat::ListStyle))
                           : list->format().style();
    const QTextCharFormat charFormat = block.charFormat();
    const QFont font = paintDevice() ? QFont(charFormat.font(), paintDevice()) : charFormat.font();
    const QFontMetrics metrics(font);
    const bool rightToLeft = layout->textOption().textDirection() == Qt::RightToLeft;
    const QRectF firstLine = layout->lineAt(0).naturalTextRect();
    QPointF origin = layout->position().toPoint() + firstLine.topLeft().toPoint();
    if (rightToLeft)
        origin.rx() += firstLine.width();

    const bool shape = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
                       || style == QTextListFormat::ListSquare;
    if (!shape && style >= QTextListFormat::ListDisc)
        return;
    const QString itemText = shape ? QString() : list->itemText(block);
    const QSizeF size = shape ? QSizeF(metrics.lineSpacing() / 3, metrics.lineSpacing() / 3)
                              : QSizeF(metrics.horizontalAdvance(itemText), metrics.height());
    const qreal space = metrics.horizontalAdvance(u' ');
    QRectF rect(origin, size);
    rect.translate(rightToLeft ? space : -space - size.width(),
                   metrics.height() / 2 - size.height() / 2);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected) {
        painter->setPen(QPen(selected->foreground(), 0));
        painter->fillRect(rect, selected->background());
    } else {
        const QBrush foreground = charFormat.foreground();
        painter->setPen(QPen(foreground == Qt::NoBrush ? context.palette.text() : foreground, 0));
    }
    // Filled shapes take the text colour, as in drawListItem.
    const QBrush text = context.palette.brush(QPalette::Text);
    switch (style) {
    case QTextListFormat::ListSquare:
        painter->fillRect(rect, text);
        break;
    case QTextListFormat::ListCircle:
        painter->drawEllipse(rect);
        break;
    case QTextListFormat::ListDisc:
        painter->setBrush(text);
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(rect);
        break;
    default: {
        QTextLayout number(itemText, font, paintDevice());
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        number.setTextOption(option);
        number.beginLayout();
        QTextLine line = number.createLine();
        if (line.isValid())
            line.setLeadingIncluded(true);
        number.endLayout();
        number.draw(painter, QPointF(rect.left(), origin.y()));
        break;
    }
    }
    painter->restore();
}

void DocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument *doc = document();
    const QTextBlock first = doc->findBlock(from);
    // A removal changes only the paragraph it happens in; before it, the last paragraph changed
    // would be the one before, and the loops below would run to the end of the document.
    const QTextBlock last = doc->findBlock(qMax(from, from + charsAdded - 1));
    if (!first.isValid())
        return;
    const bool whole = from == 0 && charsAdded == doc->characterCount();
    if (whole) {
        m_cache.tables.clear();
        m_cache.dropAllPieces();
    }
    // A null page size suspends the layout during a batch of edits, as
    // QTextDocumentLayout::documentChanged in Qt 6.4 then does nothing.
    if (doc->pageSize().isNull()) {
        if (whole)
            m_suspended = true;
        else
            keepUntilResumed(first, last);
        return;
    }
    const bool sameWidth = lineWidthLimit() == m_laidOutWidth;
    const bool resuming = takeWidth(whole, charsRemoved);
    m_edit = {from, charsRemoved, charsAdded};
    const bool estimated = layOutChanged(first, last, resuming, sameWidth);
    m_edit = {};
    if (estimated)
        m_cache.measureFrom(first.position());
    Q_EMIT update(QRectF(0, changedTop(first), Unbounded, Unbounded));
    reportSize();
}

// While the layout is suspended, an edited paragraph keeps its height as its estimate until the
// layout resumes.
void DocumentLayout::keepUntilResumed(const QTextBlock &first, const QTextBlock &last)
{
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        block.clearLayout();
        m_cache.dropPieces(block);
        m_cache.setHeight(block, m_cache.height(block).toEstimate());
        // A table edited is laid out again from its first paragraph.
        if (QTextFrame *table = outerTable(block)) {
            const QTextBlock start = document()->findBlock(table->firstPosition());
            m_cache.setHeight(start, m_cache.height(start).toEstimate());
        }
        if (block == last)
            break;
    }
}

// Takes the line width to lay out in, and the document's font for estimates. True when a
// suspension ends at the same width: what was measured stays, and only the paragraphs edited
// meanwhile are done again.
bool DocumentLayout::takeWidth(bool whole, int charsRemoved)
{
    const qreal width = lineWidthLimit();
    const bool resuming = m_suspended && whole && charsRemoved == 0 && width == m_laidOutWidth;
    m_suspended = false;
    if (whole && !resuming)
        m_cache.widest = 0;
    m_laidOutWidth = width;
    const QFontMetricsF metrics(document()->defaultFont());
    m_estimatedLineHeight = std::ceil(metrics.lineSpacing());
    m_estimatedLineLength = qMax(1.0, width / qMax(1.0, metrics.averageCharWidth()));
    return resuming;
}

// Measures the paragraphs from first to last when the edit is laid out at once, else estimates
// them, and lays out the tables among them; true when some are left estimated. At the same width
// a paragraph that had a height keeps it as its estimate: a format or a word changed moves its
// lines little, so the view and the scroll bar stay where they were.
bool DocumentLayout::layOutChanged(const QTextBlock &first,
                                   const QTextBlock &last,
                                   bool resuming,
                                   bool sameWidth)
{
    const bool atOnce
        = last.blockNumber() - first.blockNumber() < BlocksLaidOutAtOnce
          || last.position() + last.length() - first.position() <= CharactersLaidOutAtOnce;
    const int layOutTo = atOnce ? std::numeric_limits<int>::max() : first.position();
    bool estimated = false;
    // Positions only grow: once one paragraph starts past the limit, every later one does.
    bool beforeLimit = true;
    QTextBlock block = first;
    // A table is laid out whole, once the edit has gone past it; beyond what is laid out at
    // once, its paragraphs are estimated one by one.
    QTextFrame *changedTable = nullptr;
    QTextFrame *estimatedTable = nullptr;
    int tableEditFrom = 0;
    int tableEditTo = 0;
    for (; block.isValid(); block = block.next()) {
        const ParagraphHeight height = m_cache.height(block);
        if (QTextFrame *table = outerTable(block); table && (!resuming || height.isEstimated())) {
            if (table != changedTable && table != estimatedTable) {
                if (changedTable)
                    layOutTableEdit(changedTable, tableEditFrom, tableEditTo);
                changedTable = block.position() < layOutTo ? table : nullptr;
                estimatedTable = changedTable ? nullptr : table;
                tableEditFrom = block.position();
            }
            tableEditTo = block.position() + block.length() - 1;
            if (table == estimatedTable) {
                estimate(block);
                refreshExtent(block);
                estimated = true;
            }
        } else if (!resuming || height.isEstimated()) {
            block.clearLayout();
            beforeLimit = beforeLimit && block.position() < layOutTo;
            // A long paragraph that much of the change went into is laid out in pieces where it
            // is drawn or hit, and measured at idle time: whole, it would hold the thread long.
            // One laid out so far stays so, past what the edit changed.
            const bool inPieces = beforeLimit && laysOutInPieces(block);
            const bool partly = inPieces && m_cache.piecesFor(block).resumeAt >= 0;
            const bool large = m_edit.added + m_edit.removed > CharactersLaidOutAtOnce;
            if (beforeLimit && !(inPieces && (large || partly))) {
                measure(block);
                // Laid out only so far when its lines did not meet the earlier ones soon.
                if (inPieces && m_cache.piecesFor(block).resumeAt >= 0) {
                    estimate(block);
                    estimated = true;
                }
            } else if (beforeLimit) {
                // Its first pieces give the estimate of the rest.
                if (large)
                    m_cache.dropPieces(block);
                layOutPiecesTo(block, {0, 0});
                estimate(block);
                estimated = true;
            } else {
                m_cache.dropPieces(block);
                if (!sameWidth || height.isUnknown())
                    estimate(block);
                else
                    m_cache.setHeight(block, height.toEstimate());
                estimated = true;
            }
            refreshExtent(block);
        }
        if (block == last)
            break;
    }
    if (changedTable)
        layOutTableEdit(changedTable, tableEditFrom, tableEditTo);
    // The gap above the next paragraph depends on the last one changed.
    if (block.isValid() && block.next().isValid())
        refreshExtent(block.next());
    return estimated;
}

// Where an edit that starts in the block shows: a paragraph in a table is at the top of its row,
// not where the block map puts it, after the table.
qreal DocumentLayout::changedTop(const QTextBlock &first) const
{
    if (QTextFrame *frame = outerTable(first)) {
        const qreal tableTop = top(document()->findBlock(frame->firstPosition()));
        auto *table = qobject_cast<QTextTable *>(frame);
        const QTextTableCell cell = table ? table->cellAt(first.position()) : QTextTableCell();
        const auto found = m_cache.tables.constFind(frame);
        if (found == m_cache.tables.constEnd() || !cell.isValid()
            || cell.row() >= found->rowTops.size())
            return tableTop;
        return tableTop + found->rowTops[cell.row()];
    }
    return top(first) - gapAbove(first, first.blockFormat());
}

void DocumentLayout::reportHeights()
{
    if (m_cache.changedFrom < 0)
        return;
    m_cache.sizeTimer.stop();
    const qreal from = m_cache.changedFrom;
    m_cache.changedFrom = -1;
    reportSize();
    Q_EMIT update(QRectF(0, from, Unbounded, Unbounded));
}

void DocumentLayout::reportSize()
{
    const QSizeF size = documentSize();
    if (size == m_cache.reportedSize && !m_cache.extentsMoved)
        return;
    m_cache.reportedSize = size;
    m_cache.extentsMoved = false;
    Q_EMIT documentSizeChanged(size);
}

void DocumentLayout::holdMeasuring(bool held)
{
    m_measuringHeld = held;
    if (!held && m_cache.measuringAt >= 0)
        m_cache.measureFrom(m_cache.measuringAt);
}

void DocumentLayout::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_cache.measureTimer.timerId()) {
        if (m_measuringHeld) {
            m_cache.measureTimer.stop();
            return;
        }
        QElapsedTimer clock;
        clock.start();
        QTextBlock block = document()->findBlock(m_cache.measuringAt);
        for (; block.isValid() && clock.elapsed() < MeasureStepMs; block = block.next()) {
            if (QTextFrame *table = outerTable(block)) {
                if (!measureTableAtIdle(table, clock))
                    break;
                block = document()->findBlock(table->lastPosition());
                continue;
            }
            if (m_cache.height(block).isMeasured() || !block.isVisible())
                continue;
            // Checked once for a paragraph, not on each slice: it goes over the paragraph's
            // fragments.
            const ParagraphPieces *pieces = m_cache.pieces(block);
            if ((pieces && pieces->resumeAt >= 0) || laysOutInPieces(block)) {
                if (!layOutPiecesTo(block, {-1, -1, &clock}))
                    break;
                continue;
            }
            measureOutOfView(block);
        }
        if (block.isValid()) {
            m_cache.measuringAt = block.position();
        } else {
            m_cache.measuringAt = -1;
            m_cache.measureTimer.stop();
        }
        reportHeights();
        return;
    }
    if (event->timerId() == m_cache.sizeTimer.timerId()) {
        reportHeights();
        return;
    }
    QAbstractTextDocumentLayout::timerEvent(event);
}

} // namespace platform
