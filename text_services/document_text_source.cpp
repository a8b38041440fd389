#include "text_services/document_text_source.h"

#include "rtf/plain_text.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace text_services {

namespace {

// Long enough that reading costs little per character, short enough that a match near the caret
// is found without reading much past it.
constexpr int PieceLength = 1 << 16;

} // namespace

DocumentTextSource::DocumentTextSource(const QTextDocument &document)
    : m_document(document)
{}

QString DocumentTextSource::piece(int position) const
{
    // The last position is the end of the document, past its final paragraph's separator.
    const int end = std::min(position + PieceLength, m_document.characterCount() - 1);
    if (position >= end)
        return {};
    QTextCursor cursor(const_cast<QTextDocument *>(&m_document));
    cursor.setPosition(position);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return rtf::withLineFeeds(cursor.selectedText());
}

} // namespace text_services
