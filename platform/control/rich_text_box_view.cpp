#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>

namespace platform {

// The text control adjusts the scroll range when the layout reports a new size, which may clamp
// the view's value: the view's place is held from before that until after it, so the handlers
// are connected on either side of the text control's, which it connects when the layout is set.
void RichTextBox::installOwnLayout()
{
    auto *layout = new DocumentLayout(document());
    connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
        m_holdingTop = true;
    });
    document()->setDocumentLayout(layout);
    // Setting it has the size reported once already, before the second handler was connected.
    m_holdingTop = false;
    connect(layout,
            &QAbstractTextDocumentLayout::documentSizeChanged,
            this,
            &RichTextBox::keepTopOfView);
}

void RichTextBox::rememberTopOfView(int value)
{
    const auto *layout = qobject_cast<DocumentLayout *>(document()->documentLayout());
    if (m_holdingTop || !layout)
        return;
    const QTextBlock block = layout->blockAt(value);
    m_topOfView.setPosition(block.position());
    m_topOffset = value - layout->extentTop(block);
}

void RichTextBox::keepTopOfView()
{
    const auto *layout = qobject_cast<DocumentLayout *>(document()->documentLayout());
    if (const QTextBlock block = m_topOfView.block(); layout && block.isValid()) {
        // A paragraph measured shorter than its estimate keeps the view within it. The view may
        // start above the first (in the document's margin).
        const qreal offset = qMin(m_topOffset, layout->extentHeight(block));
        verticalScrollBar()->setValue(qRound(layout->extentTop(block) + offset));
    }
    m_holdingTop = false;
}

// The layout's hit, as QTextEdit::cursorForPosition finds it, without the cursor it makes there: a
// cursor placed asks its paragraph's own layout for its line, which in a paragraph laid out in
// pieces analyses the paragraph's whole text after each edit (a recovery copy's every write).
int RichTextBox::topOfViewPosition() const
{
    return qMax(document()->documentLayout()->hitTest(viewOffset(), Qt::FuzzyHit), 0);
}

void RichTextBox::showAtTop(int position)
{
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return;
    verticalScrollBar()->setValue(
        qRound(document()->documentLayout()->blockBoundingRect(block).top()));
}

} // namespace platform
