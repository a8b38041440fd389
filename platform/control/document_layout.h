#pragma once

#include "platform/control/layout_cache.h"
#include "platform/control/qt_layout_parity.h"
#include "platform/control/table_geometry.h"

#include <QAbstractTextDocumentLayout>
#include <QTextFormat>
#include <QTextOption>
#include <QTextFrame>
#include <QTextLayout>

#include <optional>

class QElapsedTimer;
class QTextCharFormat;

namespace platform {

// The control's document layout, with the geometry of Qt's own but a cost per edit bounded by
// what changed and what is shown. Qt's layout positions every later paragraph again on each edit,
// so a keystroke costs time in proportion to the text after the caret. Here a paragraph's extent
// is kept in the document's block map, whose running sums give the position of any paragraph and
// the paragraph at any height in logarithmic time (see LayoutCache). A paragraph is laid out when
// it is edited, drawn, hit or asked for; the others keep an estimate until an idle-time pass has
// measured them all.
//
// A table is one unit of the flow: its height is kept on its first paragraph and none on the
// others. An edit in a cell lays out the rows it touches when the columns take no width from
// their contents (as RTF's never do), else that table, never the document; the rows below are
// put in place when drawn or hit. Tables whose properties it does not mirror (see
// placeableFrame) are left to Qt's layout by the control.
class DocumentLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
    // Set by QTextEdit::setCursorWidth, as QTextDocumentLayout's own property is.
    Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth)

public:
    explicit DocumentLayout(QTextDocument *document);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    int cursorWidth() const { return m_cursorWidth; }
    void setCursorWidth(int width);
    // Where a paragraph laid out in pieces draws the caret (-1: nowhere), when the control
    // blinks it there itself; std::nullopt: where the paint context puts it.
    void setCaretInPieces(std::optional<int> position) { m_caretInPieces = position; }

    // False while some paragraph's height is still an estimate.
    bool measuredAll() const { return m_cache.measuringAt < 0; }
    // Nothing is left for idle time: every height measured, and the size reported to the view.
    bool settled() const { return measuredAll() && !m_cache.sizeTimer.isActive(); }
    // While held, idle time measures nothing: a load that turns the event loop between its parts
    // has the time, and what is shown is laid out as it is drawn. Released, measuring goes on.
    void holdMeasuring(bool held);

    // The paragraph at a height, and the room it takes in the flow (the gap above it included):
    // a view holds its place by a paragraph, since measuring the paragraphs above it moves it.
    QTextBlock blockAt(qreal y) const;
    qreal extentTop(const QTextBlock &block) const;
    qreal extentHeight(const QTextBlock &block) const;

    // A long paragraph is laid out in pieces (see ParagraphPieces), and has no lines in its own
    // layout, by which Qt's text control puts and moves the caret: the control asks here.
    bool laidOutInPieces(const QTextBlock &block) const;
    // In a paragraph laid out in pieces: the caret's rectangle at the position, as
    // QWidgetTextControl puts it, and the start and length of the line that holds the position.
    QRectF caretRect(int position) const;
    std::pair<int, int> lineAt(int position) const;
    // The position a character (or a word) before or after, as QTextLayout moves; the same
    // position at the paragraph's ends.
    int previousCursorPosition(int position,
                               QTextLayout::CursorMode mode = QTextLayout::SkipCharacters) const;
    int nextCursorPosition(int position,
                           QTextLayout::CursorMode mode = QTextLayout::SkipCharacters) const;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;
    void timerEvent(QTimerEvent *event) override;

private:
    enum class Hit { Before, After, Inside, Exact };
    // The offset in a paragraph of a point within its lines (relative to the layout); exact
    // when the point lies on a line's text. Over the first lineCount lines when given.
    static int lineOffsetAt(const QTextLayout &layout,
                            const QPointF &local,
                            Qt::HitTestAccuracy accuracy,
                            bool *exact,
                            int lineCount = -1);
    struct Lines
    {
        qreal height = 0;
        qreal widest = 0;
    };
    struct Extents;
    struct LineSetup
    {
        QTextBlockFormat format;
        QTextOption option;
        qreal leftEdge = 0;
        qreal rightEdge = 0;
        qreal available = 0;
        qreal scale = 1;
        bool rightToLeft = false;
        bool wrapAnywhere = false;
    };

    // Longest stretch of idle-time measuring, short enough not to delay a keystroke noticeably.
    static constexpr qint64 MeasureStepMs = 4;
    // Taller than any screen: what is measured above a paragraph reached far from what is
    // measured, so that a view put around it keeps it in sight once the paragraphs in view are
    // drawn; and as far as a long table is laid out at once.
    static constexpr qreal ScreenHeight = 4096;

    qreal scale() const;
    qreal gapAbove(const QTextBlock &block, const QTextBlockFormat &format) const;
    qreal lineWidthLimit() const;
    LineSetup lineSetup(const QTextBlock &block, qreal lineWidth) const;
    LineHeight layOutLine(
        QTextLayout &layout, QTextLine line, LineSetup &setup, bool firstLine, qreal y) const;
    // In the given layout, or the paragraph's own when none is given.
    Lines layOutLines(const QTextBlock &block, qreal width, QTextLayout *layout = nullptr) const;
    void measure(const QTextBlock &block, QTextLayout *layout = nullptr) const;
    void estimate(const QTextBlock &block) const;
    void refreshExtent(const QTextBlock &block) const;
    void place(const QTextBlock &block) const;
    void measureOutOfView(const QTextBlock &block) const;
    void measureBefore(const QTextBlock &block) const;
    qreal top(const QTextBlock &block) const;
    void drawBlock(QPainter *painter,
                   const PaintContext &context,
                   const QTextBlock &block,
                   const QRectF &clip) const;
    void drawPageBreak(QPainter *painter,
                       const PaintContext &context,
                       const QTextBlock &block,
                       const QRectF &textArea) const;
    void drawListItem(QPainter *painter,
                      const PaintContext &context,
                      const QTextBlock &block,
                      const QTextCharFormat *selected) const;
    void keepUntilResumed(const QTextBlock &first, const QTextBlock &last);
    bool takeWidth(bool whole, int charsRemoved);
    bool
    layOutChanged(const QTextBlock &first, const QTextBlock &last, bool resuming, bool sameWidth);
    qreal changedTop(const QTextBlock &first) const;
    void reportHeights();

    // Tables, in document_layout_tables.cpp.
    QTextFrame *frameOf(const QTextBlock &block) const;
    QTextFrame *outerTable(const QTextBlock &block) const;
    QTextFrame *tableBefore(const QTextBlock &block) const;
    bool precedesTable(const QTextBlock &block) const;
    qreal
    layOutFlow(QTextFrame::iterator it, const QPointF &origin, qreal width, Extents *extents) const;
    const TableGeometry &
    layOutTable(QTextFrame *frame, const QPointF &origin, qreal available, Extents *extents) const;
    std::vector<CellExtent> cellNeeds(const TableGeometry &geometry) const;
    void layOutRowsDown(
        TableGeometry &geometry, qreal top, qreal bottom, qreal between, bool inParts) const;
    qreal
    layOutRow(TableGeometry &geometry, qsizetype row, std::vector<qreal> *spanning = nullptr) const;
    void alignCell(const QTextTableCell &cell,
                   const QMarginsF &padding,
                   const QPointF &content,
                   qreal width,
                   qreal contents,
                   qreal height) const;
    void alignSpanningCells(TableGeometry &geometry) const;
    qreal estimatedRowHeight(const TableGeometry &geometry, qsizetype row) const;
    void layOutRows(QTextFrame *table, qsizetype first, qsizetype last) const;
    void measureRows(QTextFrame *table, qsizetype lastRow) const;
    bool measureTableAtIdle(QTextFrame *table, const QElapsedTimer &clock) const;
    void layOutOuterTable(QTextFrame *table) const;
    void layOutTableEdit(QTextFrame *table, int from, int to) const;
    const TableGeometry &placeTable(QTextFrame *table) const;
    void placeRow(QTextFrame *table, qsizetype row) const;
    void placeRowAt(QTextFrame *table, int position) const;
    void shiftTable(QTextFrame *frame, const QPointF &offset) const;
    void placeAfterTable(const QTextBlock &block, QTextFrame *table) const;
    Hit hitFlow(QTextFrame::iterator it,
                Hit hit,
                const QPointF &point,
                int *position,
                Qt::HitTestAccuracy accuracy) const;
    Hit hitBlock(const QTextBlock &block,
                 const QPointF &point,
                 int *position,
                 Qt::HitTestAccuracy accuracy) const;
    Hit hitTable(QTextFrame *frame,
                 const QPointF &point,
                 int *position,
                 Qt::HitTestAccuracy accuracy) const;
    int hitAfterTable(QTextFrame *table,
                      const QPointF &point,
                      int position,
                      Qt::HitTestAccuracy accuracy) const;
    void drawFlow(QPainter *painter,
                  const PaintContext &context,
                  QTextFrame::iterator it,
                  const QRectF &clip) const;
    bool
    rowsInClip(QTextFrame *frame, const QRectF &clip, qsizetype *firstRow, qsizetype *endRow) const;
    void drawTable(QPainter *painter,
                   const PaintContext &context,
                   QTextFrame *frame,
                   const QRectF &clip) const;
    void drawCell(QPainter *painter,
                  const PaintContext &context,
                  const TableGeometry &geometry,
                  const QTextTableCell &cell,
                  const QRectF &box,
                  const QRectF &clip) const;
    void reportSize();

    // Long paragraphs, in document_layout_pieces.cpp.
    class PieceFormats;
    // How far a paragraph in pieces is laid out: past the height and the offset given, or for a
    // slice of idle time; whole when none is given.
    struct PieceReach
    {
        qreal height = -1;
        int offset = -1;
        const QElapsedTimer *clock = nullptr;
    };
    bool laysOutInPieces(const QTextBlock &block) const;
    bool levelsLocal(const QTextBlock &block) const;
    bool layOutPiecesTo(const QTextBlock &block, const PieceReach &reach) const;
    ParagraphPieces *piecesOf(const QTextBlock &block) const;
    ParagraphPiece layOutPiece(const QTextBlock &block,
                               PieceFormats &formats,
                               LineSetup &setup,
                               int start,
                               int stopAt,
                               int *next) const;
    Lines layOutPieces(const QTextBlock &block, const PieceReach &reach) const;
    void dropOldLayouts(ParagraphPieces &pieces) const;
    QTextLayout &
    pieceLayout(const QTextBlock &block, ParagraphPieces &pieces, qsizetype index) const;
    QRectF piecesRect(const ParagraphPieces &pieces) const;
    int pieceOffsetAt(const QTextBlock &block,
                      ParagraphPieces &pieces,
                      const QPointF &local,
                      Qt::HitTestAccuracy accuracy,
                      bool *exact) const;
    void drawPieces(QPainter *painter,
                    const PaintContext &context,
                    const QTextBlock &block,
                    const QList<QTextLayout::FormatRange> &selections,
                    const QRectF &clip) const;
    QTextLine pieceLineAt(int position, QPointF *origin, int *lineStart) const;
    int stepInPieces(int position, int step, QTextLayout::CursorMode mode) const;

    int m_cursorWidth = 1;
    std::optional<int> m_caretInPieces;
    mutable LayoutCache m_cache{this};
    mutable TableFormats m_tableFormats;
    // The line width that the measured heights hold for; none at first, since the document may
    // hold heights of an earlier layout.
    qreal m_laidOutWidth = -1;
    // The edit being laid out, which a paragraph laid out in pieces lays out only around.
    struct Edit
    {
        int from = -1;
        int removed = 0;
        int added = 0;
    };
    Edit m_edit;
    // The page size was nulled to suspend the layout during a batch of edits.
    bool m_suspended = false;
    bool m_measuringHeld = false;
    // Line height and characters per line of the document's font, for paragraphs not laid out.
    qreal m_estimatedLineHeight = 16;
    qreal m_estimatedLineLength = 80;
};

} // namespace platform
