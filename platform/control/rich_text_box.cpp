#include "platform/control/rich_text_box.h"

#include "rtf/character_properties.h"
#include "rtf/document_styles.h"
#include "rtf/document_text.h"
#include "rtf/installed_fonts.h"
#include "rtf/rich_text_document.h"
#include "platform/control/desktop_font.h"
#include "platform/control/document_layout.h"
#include "platform/control/held_resources_document.h"
#include "platform/control/note_marks.h"
#include "platform/control/paragraph_direction.h"
#include "platform/control/twips.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

namespace platform {

namespace {

bool isBold(const QTextCharFormat &format)
{
    return format.fontWeight() >= QFont::DemiBold;
}

bool isItalic(const QTextCharFormat &format)
{
    return format.fontItalic();
}

// On, off, or std::nullopt when the characters of the selection disagree. An empty selection
// answers for the format that typing would use at the caret.
template<typename Property>
std::optional<bool> selectionState(const QTextCursor &cursor, Property property)
{
    if (!cursor.hasSelection())
        return property(cursor.charFormat());

    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    std::optional<bool> state;
    const QTextDocument *document = cursor.document();
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() >= end)
                break;
            if (fragment.position() + fragment.length() <= start)
                continue;
            const bool value = property(fragment.charFormat());
            if (!state)
                state = value;
            else if (*state != value)
                return std::nullopt;
        }
    }
    // A selection of paragraph breaks alone holds no characters: it answers like the caret.
    return state ? state : property(cursor.charFormat());
}

// A justified paragraph answers none of the three, like a mixed selection.
std::optional<Alignment> alignmentOf(const QTextBlockFormat &format)
{
    const Alignment alignment = rtf::paragraphAlignment(format.alignment());
    if (alignment == Alignment::Justify)
        return std::nullopt;
    return alignment;
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent)
    : QTextEdit(parent)
{
    setDocument(new HeldResourcesDocument(this));
    // The control's font is its document's default one.
    setFont(desktopDefaultFont());
    setAcceptRichText(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Left to right unless a paragraph says otherwise, so that no layout scans a paragraph's
    // text to guess its direction.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);
    installOwnLayout();
    m_topOfView = QTextCursor(document());
    // Typing at the paragraph's start leaves the view at the paragraph's start.
    m_topOfView.setKeepPositionOnInsert(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &RichTextBox::rememberTopOfView);
    rememberTopOfView(0);
    // A paragraph's direction follows its text as it is typed, pasted or deleted. An undo or redo
    // brings its step's directions back with the text: while redo is available the change was
    // one, and an edit made now would drop the redo history.
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        if (!m_editDerivesDirections && !m_editKeepsText && !document()->isRedoAvailable())
            deriveParagraphDirections(*document(), from, from + added);
    });
    // Only the frames an edit brings can stop the control's layout; once on Qt's, any edit may
    // have removed the last frame it could not place.
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        if (m_editKeepsText)
            return;
        if (hasOwnLayout() ? holdsUnplaceableFrames(from, from + added) : !holdsUnplaceableFrames())
            QMetaObject::invokeMethod(this, &RichTextBox::chooseLayout, Qt::QueuedConnection);
    });
    // An edit makes the selection set before it stale, whatever the cursor.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        m_setSelection = {-1, -1, -1, -1};
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::SelChange);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::SelChange);
    new NoteMarks(*this);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::showTextTypedAfterHidden);
    followCaretInPieces();
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::restartCaretBlink);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::restartCaretBlink);
}

// Text takes the format of the character before it, but what is typed after hidden text, which
// the caret stands beside unseen, is to be seen.
void RichTextBox::showTextTypedAfterHidden()
{
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection() || !rtf::isHidden(cursor.charFormat()))
        return;
    QTextCharFormat shown = cursor.charFormat();
    shown.clearProperty(rtf::hiddenProperty);
    setCurrentCharFormat(shown);
}

bool RichTextBox::holdsUnplaceableFrames(int from, int to) const
{
    QTextDocument *doc = document();
    QTextFrame *root = doc->rootFrame();
    const QList<QTextFrame *> frames = root->childFrames();
    if (from == 0 && to >= doc->characterCount())
        return !std::all_of(frames.begin(), frames.end(), placeableFrame);
    // The tables that hold a paragraph of the range, found among the document's own frames, which
    // Qt keeps in document order: a large edit's or a load's paragraphs are not each looked at.
    const int start = doc->findBlock(from).position();
    auto frame = std::lower_bound(frames.begin(), frames.end(), start, [](QTextFrame *f, int at) {
        return f->lastPosition() < at;
    });
    for (; frame != frames.end() && (*frame)->firstPosition() <= to; ++frame) {
        if (!placeableRange(*frame, from, to))
            return true;
    }
    return false;
}

bool RichTextBox::hasOwnLayout() const
{
    return qobject_cast<DocumentLayout *>(document()->documentLayout()) != nullptr;
}

bool RichTextBox::layoutSettled() const
{
    const auto *layout = qobject_cast<const DocumentLayout *>(document()->documentLayout());
    return !layout || layout->settled();
}

// The control's own layout keeps the cost of a keystroke apart from the document's length and
// places the tables documents hold, but not every frame Qt's layout can (see placeableFrame), so
// a document that holds another is laid out by Qt's, which a document without a layout makes for
// itself.
void RichTextBox::chooseLayout()
{
    const bool unplaceable = holdsUnplaceableFrames();
    if (unplaceable != hasOwnLayout())
        return;
    if (unplaceable)
        document()->setDocumentLayout(nullptr);
    else
        installOwnLayout();
}

QString RichTextBox::Text() const
{
    return rtf::documentText(*document());
}

void RichTextBox::setText(const QString &text)
{
    if (refusedWhileLoading())
        return;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // The text replaces the document, whose styles and properties go with it.
    rtf::setStylesAndInfo(*document(), {});
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.insertText(text, QTextCharFormat());
    cursor.endEditBlock();
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
}

std::pair<int, int> RichTextBox::selectionRange() const
{
    const QTextCursor cursor = textCursor();
    if (cursor.anchor() == m_setSelection.cursorAnchor
        && cursor.position() == m_setSelection.cursorPosition)
        return {m_setSelection.start, m_setSelection.end};
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

void RichTextBox::select(int start, int end)
{
    const int last = document()->characterCount() - 1;
    start = std::clamp(start, 0, last);
    end = std::clamp(end, start, last);
    QTextCursor cursor = textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    m_setSelection = {start, end, textCursor().anchor(), textCursor().position()};
}

int RichTextBox::SelStart() const
{
    return selectionRange().first;
}

void RichTextBox::setSelStart(int start)
{
    select(start, start);
}

int RichTextBox::SelLength() const
{
    const auto [start, end] = selectionRange();
    return end - start;
}

void RichTextBox::setSelLength(int length)
{
    const int start = SelStart();
    select(start, start + std::max(length, 0));
}

QString RichTextBox::SelText() const
{
    const auto [start, end] = selectionRange();
    return rtf::documentText(*document(), start, end);
}

void RichTextBox::setSelText(const QString &text)
{
    if (refusedWhileLoading())
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

std::optional<bool> RichTextBox::SelBold() const
{
    return selectionState(textCursor(), isBold);
}

std::optional<bool> RichTextBox::SelItalic() const
{
    return selectionState(textCursor(), isItalic);
}

void RichTextBox::mergeSelectionFormat(const QTextCharFormat &format)
{
    if (refusedWhileLoading())
        return;
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        // Only what is typed next takes the format, not the word around the caret.
        mergeCurrentCharFormat(format);
        return;
    }
    // Neither the directions nor the tables need looking at again: that was a tenth of Bold over
    // the whole of a large document.
    const QScopedValueRollback keepingText(m_editKeepsText, true);
    cursor.beginEditBlock();
    cursor.mergeCharFormat(format);
    cursor.endEditBlock();
}

void RichTextBox::setSelBold(bool bold)
{
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    mergeSelectionFormat(format);
}

void RichTextBox::setSelItalic(bool italic)
{
    QTextCharFormat format;
    format.setFontItalic(italic);
    mergeSelectionFormat(format);
}

// A plain underline, whatever kind (double, dotted) the file gave the text before.
void RichTextBox::setSelUnderline(bool underline)
{
    QTextCharFormat format;
    rtf::setUnderline(format, underline ? rtf::Underline::Single : rtf::Underline::None);
    mergeSelectionFormat(format);
}

std::optional<Alignment> RichTextBox::SelAlignment() const
{
    const QTextCursor cursor = textCursor();
    const QTextDocument *document = cursor.document();
    const QTextBlock first = document->findBlock(cursor.selectionStart());
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    const std::optional<Alignment> alignment = alignmentOf(first.blockFormat());
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (alignmentOf(block.blockFormat()) != alignment)
            return std::nullopt;
        if (block == last)
            break;
    }
    return alignment;
}

void RichTextBox::setSelAlignment(Alignment alignment)
{
    if (refusedWhileLoading())
        return;
    QTextBlockFormat format;
    format.setAlignment(rtf::qtAlignment(alignment));
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
}

void RichTextBox::setSelColor(quint32 colorReference)
{
    QTextCharFormat format;
    format.setForeground(QColor(int(colorReference & 0xff),
                                int((colorReference >> 8) & 0xff),
                                int((colorReference >> 16) & 0xff)));
    mergeSelectionFormat(format);
}

void RichTextBox::setSelFontName(const QString &fontName)
{
    QTextCharFormat format;
    rtf::InstalledFonts fonts(document()->defaultFont().family());
    rtf::setFontName(format, {fontName, QString(), rtf::FontFamily::Nil}, fonts);
    mergeSelectionFormat(format);
}

void RichTextBox::setSelFontSize(float points)
{
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeSelectionFormat(format);
}

void RichTextBox::setRightMargin(int twips)
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int pixels
        = std::max(twipsToPixels(twips, logicalDpiX()) - scrollBar - 2 * frameWidth(), 1);
    // Until the first call the control wraps at its own width; a fixed width of 0 would wrap after
    // every character.
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    // Setting the width lays out the whole document again, even when it is the same width; the
    // window's layout passes repeat it on every move.
    if (lineWrapColumnOrWidth() != pixels)
        setLineWrapColumnOrWidth(pixels);
}

int RichTextBox::widthTwips() const
{
    return pixelsToTwips(width(), logicalDpiX());
}

int RichTextBox::heightTwips() const
{
    return pixelsToTwips(height(), logicalDpiY());
}

bool RichTextBox::setWidthTwips(int twips)
{
    if (twips < 0)
        return false;
    resize(twipsToPixels(twips, logicalDpiX()), height());
    return true;
}

bool RichTextBox::setHeightTwips(int twips)
{
    if (twips < 0)
        return false;
    resize(width(), twipsToPixels(twips, logicalDpiY()));
    return true;
}

void RichTextBox::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}

} // namespace platform
