#include "rtf/rtf_reader_state.h"

namespace rtf::reading {

namespace {

// Only the formats its runs use, in the order they first do, as the text reads back from a
// document: the reader makes formats for states no character takes.
void keepUsedFormats(RichText &text)
{
    std::vector<int> renumbered(text.formats.size(), -1);
    std::vector<CharacterFormat> used;
    for (TextRun &run : text.runs) {
        int &number = renumbered[size_t(run.format)];
        if (number < 0) {
            number = int(used.size());
            used.push_back(text.formats[size_t(run.format)]);
        }
        run.format = number;
    }
    text.formats = std::move(used);
}

} // namespace

// The tables, lists, styles and character properties are the outer document's; the paragraph
// starts afresh, outside any table.
Reader::Reader(QByteArrayView data, const Reader &outer)
    : m_tokenizer(data)
    , m_literalText(outer.m_literalText)
    , m_state(outer.m_state)
    , m_documentCodePage(outer.m_documentCodePage)
    , m_defaultFont(outer.m_defaultFont)
    , m_fonts(outer.m_fonts)
    , m_colors(outer.m_colors)
    , m_haveListTable(outer.m_haveListTable)
    , m_listDefinitions(outer.m_listDefinitions)
    , m_overrides(outer.m_overrides)
    , m_paragraphStyles(outer.m_paragraphStyles)
    , m_characterStyles(outer.m_characterStyles)
    , m_subdocument(true)
{
    m_state.destination = Destination::Document;
    m_state.paragraph = ParagraphState();
    m_state.link.clear();
    formatChanged();
    // As if the group {\rtf opened were open: the group's own closing brace ends the reading.
    m_savedStates.push_back(m_state);
}

// The group is skipped as it is read, and read apart once it has ended.
void Reader::startSubdocument(std::optional<HeaderFooterKind> headerFooter)
{
    m_subdocumentStart = m_tokenizer.position();
    m_headerFooter = headerFooter;
    m_skipDepth = 0;
}

void Reader::finishSubdocument()
{
    // The bytes end with the group's closing brace, which ends the inner reading.
    Reader inner(m_tokenizer.bytesFrom(m_subdocumentStart), *this);
    m_subdocumentStart = -1;
    RichText text = inner.read();
    // Its default font is the document's, which the writer takes.
    text.defaultFont = Font();
    keepUsedFormats(text);
    if (m_headerFooter)
        currentSection().headersFooters.push_back({*m_headerFooter, Subdocument(std::move(text))});
    else
        attachNote(std::move(text), inner.m_endnote ? NoteKind::Endnote : NoteKind::Footnote);
}

} // namespace rtf::reading
