#include "rtf/rtf_reader_state.h"

namespace rtf::reading {

void Reader::paragraphWord(const ControlWord &word, const Token &token)
{
    ParagraphState &paragraph = m_state.paragraph;
    switch (word.action) {
    case ControlAction::Paragraph:
        if (m_state.destination == Destination::Document)
            paragraphBreak();
        return;
    case ControlAction::SectionBreak:
        if (m_state.destination == Destination::Document)
            sectionBreak();
        return;
    case ControlAction::ParagraphDefault:
        paragraph = ParagraphState();
        break;
    case ControlAction::AlignLeft:
        paragraph.alignment = ParagraphAlignment::Left;
        break;
    case ControlAction::AlignRight:
        paragraph.alignment = ParagraphAlignment::Right;
        break;
    case ControlAction::AlignCenter:
        paragraph.alignment = ParagraphAlignment::Center;
        break;
    case ControlAction::AlignJustify:
        paragraph.alignment = ParagraphAlignment::Justify;
        break;
    case ControlAction::RightToLeftParagraph:
        paragraph.direction = ParagraphDirection::RightToLeft;
        break;
    case ControlAction::LeftToRightParagraph:
        paragraph.direction = ParagraphDirection::LeftToRight;
        break;
    case ControlAction::InTable:
        paragraph.inTable = true;
        break;
    case ControlAction::TableDepth:
        paragraph.tableDepth = token.parameter;
        break;
    case ControlAction::ListOverrideNumber:
        if (m_state.destination == Destination::ListOverride)
            m_overrideNumber = token.parameter;
        else
            paragraph.listOverride = token.parameter;
        break;
    case ControlAction::ListLevelNumber:
        paragraph.listLevel = token.parameter;
        break;
    default:
        return;
    }
    if (m_state.destination == Destination::Document)
        m_paragraphFromGroup = false;
}

void Reader::appendMark(char16_t mark, bool plainParagraph)
{
    if (m_result.paragraphs.back().list < 0)
        ++m_oldListSequence;
    m_result.text.append(QChar(mark));
    extendRuns(1, currentFormat());
    m_result.paragraphs.push_back(plainParagraph ? Paragraph() : currentParagraph());
    m_paragraphHasContent = false;
    m_paragraphFromGroup = false;
    m_previousParagraphStart = m_paragraphStart;
    m_paragraphStart = m_result.text.size();
    m_oldListTextStart = -1;
    if (m_part && !m_stopped) {
        const qsizetype end = settledEnd();
        if (end - m_givenText >= m_partCharacters)
            givePart(end, false);
    }
}

void Reader::recordParagraph()
{
    if (!m_paragraphFromGroup)
        m_result.paragraphs.back() = currentParagraph();
}

Paragraph Reader::currentParagraph()
{
    const ParagraphState &paragraph = m_state.paragraph;
    // In a right-to-left paragraph \ql means the start of the line, the right, and \qr the end.
    Paragraph result;
    result.alignment = mirroredAlignment(paragraph.alignment,
                                         paragraph.direction == ParagraphDirection::RightToLeft);
    result.list = listIndex(paragraph);
    result.direction = paragraph.direction;
    result.style = paragraph.style;
    result.headingLevel = paragraph.headingLevel;
    return result;
}

void Reader::paragraphBreak()
{
    flushSurrogate();
    documentContent();
    // The paragraph takes the properties in force at its end.
    recordParagraph();
    m_pendingBreak = PendingBreak::Paragraph;
}

// A page or section break ends the paragraph, but at the start of one it adds no empty
// paragraph: the break falls before it.
void Reader::sectionBreak()
{
    if (m_pendingBreak != PendingBreak::None || !m_paragraphHasContent)
        return;
    paragraphBreak();
}

} // namespace rtf::reading
