/*
 * Hands a control's text to the searches, either from a copy of the whole made at construction or
 * by reading a stretch from the control on each request, with hidden text masked both ways. The
 * copy is not refreshed, so a source that holds one describes the document as it was when the
 * source was built.
 */
#include "text_services/document_text_source.h"

#include "platform/control/rich_text_box.h"
#include "platform/control/hidden_text_mask.h"

#include <QTextDocument>

namespace text_services {

namespace {

// Long enough that reading costs little per character, short enough that a match near the caret
// is found without reading much past it.
constexpr int PieceLength = 1 << 16;

} // namespace

DocumentTextSource::DocumentTextSource(const platform::RichTextBox &box)
    : m_box(box)
    , m_masksHiddenText(platform::mayHoldHiddenText(*box.document()))
{}

DocumentTextSource::DocumentTextSource(const platform::RichTextBox &box,
                                       int readFrom,
                                       Breaks breaks)
    : DocumentTextSource(box)
{
    // With a character count of 1000, a search from 500 takes the whole text and one from 501
    // reads piece by piece.
    if (readFrom <= box.document()->characterCount() / 2) {
        m_held = breaks == Breaks::AsHeld;
        m_wholeText = m_held ? box.document()->toRawText() : box.Text();
        if (m_masksHiddenText)
            platform::maskHiddenText(*box.document(), 0, *m_wholeText);
    }
}

QStringView DocumentTextSource::heldText() const
{
    return m_held ? QStringView(*m_wholeText) : QStringView();
}

QString DocumentTextSource::piece(int position) const
{
    if (m_wholeText)
        return m_wholeText->mid(position, PieceLength);
    QString text = m_box.textAt(position, PieceLength);
    if (m_masksHiddenText)
        platform::maskHiddenText(*m_box.document(), position, text);
    return text;
}

} // namespace text_services
