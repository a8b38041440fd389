#include "rtf/rtf_reader_state.h"

namespace rtf::reading {

namespace {

std::optional<int> &pageLength(PageSetup &page, PageLengthName name)
{
    switch (name) {
    case PageLengthName::PaperWidth:
        return page.paperWidth;
    case PageLengthName::PaperHeight:
        return page.paperHeight;
    case PageLengthName::MarginLeft:
        return page.marginLeft;
    case PageLengthName::MarginRight:
        return page.marginRight;
    case PageLengthName::MarginTop:
        return page.marginTop;
    case PageLengthName::MarginBottom:
        return page.marginBottom;
    case PageLengthName::Gutter:
        break;
    }
    return page.gutter;
}

std::optional<int> &sectionLength(Section &section, SectionLengthName name)
{
    switch (name) {
    case SectionLengthName::PageWidth:
        return section.pageWidth;
    case SectionLengthName::PageHeight:
        return section.pageHeight;
    case SectionLengthName::MarginLeft:
        return section.marginLeft;
    case SectionLengthName::MarginRight:
        return section.marginRight;
    case SectionLengthName::MarginTop:
        return section.marginTop;
    case SectionLengthName::MarginBottom:
        return section.marginBottom;
    case SectionLengthName::Gutter:
        return section.gutter;
    case SectionLengthName::HeaderDistance:
        return section.headerDistance;
    case SectionLengthName::FooterDistance:
        return section.footerDistance;
    case SectionLengthName::ColumnSpace:
        break;
    }
    return section.columnSpace;
}

} // namespace

// The page and the sections are the document's: a header or a note states none.
void Reader::pageWord(const ControlWord &word, const Token &token)
{
    if (!inText() || m_subdocument) {
        if (word.action == ControlAction::HeaderFooter)
            enterDestination(std::nullopt);
        return;
    }
    const bool on = !token.hasParameter || token.parameter != 0;
    switch (word.action) {
    case ControlAction::PageLength:
        pageLength(m_result.page, PageLengthName(word.character)) = token.parameter;
        break;
    case ControlAction::PageFlag:
        (PageFlagName(word.character) == PageFlagName::Landscape ? m_result.page.landscape
                                                                 : m_result.page.facingPages)
            = on;
        break;
    case ControlAction::SectionDefaults: {
        // Headers and footers are no properties of the section: \sectd keeps those read.
        Section &section = currentSection();
        std::vector<HeaderFooter> headersFooters = std::move(section.headersFooters);
        section = Section();
        section.headersFooters = std::move(headersFooters);
        break;
    }
    case ControlAction::SectionLength:
        sectionLength(currentSection(), SectionLengthName(word.character)) = token.parameter;
        break;
    case ControlAction::SectionFlag:
        (SectionFlagName(word.character) == SectionFlagName::Landscape ? currentSection().landscape
                                                                       : currentSection().titlePage)
            = on;
        break;
    case ControlAction::SectionStartKind:
        currentSection().start = SectionStart(word.character);
        break;
    case ControlAction::SectionColumns:
        currentSection().columns = token.parameter;
        break;
    case ControlAction::NewSection:
        if (m_state.destination == Destination::Document) {
            sectionBreak();
            newSection();
        }
        break;
    case ControlAction::HeaderFooter:
        startSubdocument(HeaderFooterKind(word.character));
        break;
    default:
        break;
    }
}

// The document is one section until the file states one.
Section &Reader::currentSection()
{
    if (m_result.sections.empty())
        m_result.sections.emplace_back();
    return m_result.sections.back();
}

// The next section has the properties of the one before until \sectd, and headers and footers
// of its own only where the file gives them. A section no paragraph is in yet goes on instead.
void Reader::newSection()
{
    if (m_paragraphSection < int(m_result.sections.size()) - 1)
        return;
    Section next = currentSection();
    next.headersFooters.clear();
    m_result.sections.push_back(std::move(next));
}

// A section break at the end starts a section with no text, which no writer keeps.
void Reader::dropSectionsWithoutText()
{
    const size_t used = size_t(std::max(0, m_result.paragraphs.back().section)) + 1;
    if (m_result.sections.size() > used)
        m_result.sections.resize(used);
}

} // namespace rtf::reading
