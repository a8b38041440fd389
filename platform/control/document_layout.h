#pragma once

#include <QAbstractTextDocumentLayout>
#include <QBasicTimer>

class QTextBlockFormat;
class QTextCharFormat;

namespace platform {

// The control's document layout, with the geometry of Qt's own but a cost per edit bounded by
// what changed and what is shown. Qt's layout positions every later paragraph again on each edit,
// so a keystroke costs time in proportion to the text after the caret. Here a paragraph's height
// is kept in the document's block map, in the field Qt provides for a block's line count, whose
// running sums give the position of any paragraph and the paragraph at any height in logarithmic
// time. A paragraph is laid out when it is edited, drawn, hit or asked for; the others keep an
// estimate until an idle-time pass has measured them all.
//
// Paragraphs in frames (table cells) flow as ordinary paragraphs, one under the other.
class DocumentLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
    // Set by QTextEdit::setCursorWidth, as on Qt's layout.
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

    // False while some paragraph's height is still an estimate.
    bool measuredAll() const { return m_measureFrom < 0; }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;
    void timerEvent(QTimerEvent *event) override;

private:
    qreal scale() const;
    qreal gapAbove(const QTextBlock &block, const QTextBlockFormat &format) const;
    qreal lineWidthLimit() const;
    void measure(const QTextBlock &block) const;
    void estimate(const QTextBlock &block) const;
    void refreshExtent(const QTextBlock &block) const;
    void place(const QTextBlock &block) const;
    QTextBlock blockAt(qreal y) const;
    qreal top(const QTextBlock &block) const;
    void drawBlock(QPainter *painter,
                   const PaintContext &context,
                   const QTextBlock &block,
                   const QRectF &clip) const;
    void drawListItem(QPainter *painter,
                      const PaintContext &context,
                      const QTextBlock &block,
                      const QTextCharFormat *selected) const;
    void heightsChanged(qreal fromY) const;
    void measureLater(int position) const;
    void reportSize() const;

    int m_cursorWidth = 1;
    // Position from which the idle-time pass goes on measuring, -1 when all are measured.
    mutable int m_measureFrom = -1;
    mutable QBasicTimer m_measureTimer;
    mutable QBasicTimer m_sizeTimer;
    mutable qreal m_changedFrom = -1;
    mutable qreal m_widest = 0;
    // The line width that the measured heights hold for; none at first, since the document may
    // hold heights of an earlier layout.
    qreal m_laidOutWidth = -1;
    // The page size was nulled to suspend the layout during a batch of edits.
    bool m_suspended = false;
    mutable QSizeF m_reportedSize;
    // Line height and characters per line of the document's font, for paragraphs not laid out.
    qreal m_estimatedLineHeight = 16;
    qreal m_estimatedLineLength = 80;
};

} // namespace platform
