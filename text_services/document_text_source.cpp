#include "text_services/document_text_source.h"

#include "platform/control/rich_text_box.h"

namespace text_services {

namespace {

// Long enough that reading costs little per character, short enough that a match near the caret
// is found without reading much past it.
constexpr int PieceLength = 1 << 16;

} // namespace

DocumentTextSource::DocumentTextSource(const platform::RichTextBox &box)
    : m_box(box)
{}

QString DocumentTextSource::piece(int position) const
{
    return m_box.textAt(position, PieceLength);
}

} // namespace text_services
