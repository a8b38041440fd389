#include "text_services/document_text_source.h"

#include "platform/control/rich_text_box.h"

#include <QTextDocument>

namespace text_services {

namespace {

// Long enough that reading costs little per character, short enough that a match near the caret
// is found without reading much past it.
constexpr int PieceLength = 1 << 16;

} // namespace

DocumentTextSource::DocumentTextSource(const platform::RichTextBox &box)
    : m_box(box)
{}

DocumentTextSource::DocumentTextSource(const platform::RichTextBox &box, int readFrom)
    : m_box(box)
{
    if (readFrom <= box.document()->characterCount() / 2)
        m_wholeText = box.Text();
}

QString DocumentTextSource::piece(int position) const
{
    if (m_wholeText)
        return m_wholeText->mid(position, PieceLength);
    return m_box.textAt(position, PieceLength);
}

} // namespace text_services
