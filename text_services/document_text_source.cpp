#include "text_services/document_text_source.h"

#include "platform/control/rich_text_box.h"
#include "rtf/character_properties.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace text_services {

namespace {

// Long enough that reading costs little per character, short enough that a match near the caret
// is found without reading much past it.
constexpr int PieceLength = 1 << 16;

// What the search reads for a hidden character: a noncharacter, which no find text holds, so
// that no match takes in text the user cannot see and Replace All leaves it as it is.
constexpr QChar HiddenCharacter(0xFFFF);

// Formats stay in the document's collection after their text goes, so this may answer yes for
// a document without hidden text left; never no for one with it.
bool mayHoldHiddenText(const QTextDocument &document)
{
    const QList<QTextFormat> formats = document.allFormats();
    return std::any_of(formats.cbegin(), formats.cend(), [](const QTextFormat &format) {
        return format.isCharFormat() && rtf::isHidden(format.toCharFormat());
    });
}

// Puts HiddenCharacter over each hidden character of text, which holds the document's
// characters from start on.
void maskHiddenText(const QTextDocument &document, int start, QString &text)
{
    const int end = start + int(text.size());
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!rtf::isHidden(fragment.charFormat()))
                continue;
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            for (int position = from; position < to; ++position)
                text[position - start] = HiddenCharacter;
        }
    }
}

} // namespace

DocumentTextSource::DocumentTextSource(const platform::RichTextBox &box)
    : m_box(box)
    , m_masksHiddenText(mayHoldHiddenText(*box.document()))
{}

DocumentTextSource::DocumentTextSource(const platform::RichTextBox &box, int readFrom)
    : DocumentTextSource(box)
{
    if (readFrom <= box.document()->characterCount() / 2) {
        m_wholeText = box.Text();
        if (m_masksHiddenText)
            maskHiddenText(*box.document(), 0, *m_wholeText);
    }
}

QString DocumentTextSource::piece(int position) const
{
    if (m_wholeText)
        return m_wholeText->mid(position, PieceLength);
    QString text = m_box.textAt(position, PieceLength);
    if (m_masksHiddenText)
        maskHiddenText(*m_box.document(), position, text);
    return text;
}

} // namespace text_services
