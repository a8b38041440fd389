/*
 * Gathers paragraph properties from control words and writes them into the result's paragraphs.
 * paragraphWord changes m_state.paragraph, itself or through paragraphFormatWord, and
 * recordParagraph writes that state over the last entry of m_result.paragraphs. The end of a
 * paragraph is first only noted in m_pendingBreak; appendMark later puts the mark into the text
 * and adds the next paragraph's entry. Both recordParagraph and appendMark use the last entry, so
 * the result must hold a paragraph before either runs.
 */
#include "rtf/rtf_reader_state.h"

#include <algorithm>
#include <utility>

namespace rtf::reading {

namespace {

// Stops stay in the order of their positions, one at each.
void addTab(std::vector<TabStop> &tabs, TabStop tab)
{
    // Finds the first stop not before the new one, which is either the stop to replace or the
    // place to insert: with stops at 720 and 2160, one at 1440 goes between them.
    const auto at = std::lower_bound(
        tabs.begin(), tabs.end(), tab.position, [](const TabStop &stop, int position) {
            return stop.position < position;
        });
    if (at != tabs.end() && at->position == tab.position)
        *at = tab;
    else
        tabs.insert(at, tab);
}

} // namespace

void Reader::paragraphWord(const ControlWord &word, const Token &token)
{
    ParagraphState &paragraph = m_state.paragraph;
    // Cases that return leave the paragraph's properties alone; those that break have set one and
    // go on to the check at the end.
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
        // Replaces the whole state, so the table, list, style, tab stops and a tab stop begun but
        // not yet placed go as well.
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
        // In an override's group the word numbers the override being defined; elsewhere it names
        // the one the paragraph uses.
        if (m_state.destination == Destination::ListOverride)
            m_overrideNumber = token.parameter;
        else
            paragraph.listOverride = token.parameter;
        break;
    case ControlAction::ListLevelNumber:
        paragraph.listLevel = token.parameter;
        break;
    case ControlAction::PageBreak:
        if (m_state.destination == Destination::Document)
            pageBreak();
        return;
    case ControlAction::DocumentWidowControl:
        m_widowControlByDefault = true;
        return;
    default:
        // A word that sets nothing must not clear m_paragraphFromGroup below.
        if (!paragraphFormatWord(paragraph, word, token))
            return;
        break;
    }
    // Properties set in the text itself count again from here on, so recordParagraph may write the
    // state once more.
    if (m_state.destination == Destination::Document)
        m_paragraphFromGroup = false;
}

bool paragraphFormatWord(ParagraphState &paragraph, const ControlWord &word, const Token &token)
{
    ParagraphFormat &format = paragraph.format;
    // A toggle without a number sets its property, one with 0 clears it.
    const bool on = !token.hasParameter || token.parameter != 0;
    // A length without a number is 0.
    const int value = token.hasParameter ? token.parameter : 0;
    switch (word.action) {
    case ControlAction::LeftIndent:
        format.startIndent = value;
        break;
    case ControlAction::RightIndent:
        format.endIndent = value;
        break;
    case ControlAction::FirstLineIndent:
        format.firstLineIndent = value;
        break;
    case ControlAction::SpaceBefore:
        format.spaceBefore = value;
        break;
    case ControlAction::SpaceAfter:
        format.spaceAfter = value;
        break;
    case ControlAction::AutoSpaceBefore:
        format.autoSpaceBefore = on;
        break;
    case ControlAction::AutoSpaceAfter:
        format.autoSpaceAfter = on;
        break;
    case ControlAction::LineSpacing:
        format.lineSpacing = value;
        break;
    case ControlAction::LineSpacingMultiple:
        format.lineSpacingMultiple = on;
        break;
    case ControlAction::TabKind:
        // Kind and leader wait in nextTab, as the position that completes the stop comes after
        // them.
        paragraph.nextTab.kind = rtf::TabKind(word.character);
        break;
    case ControlAction::TabLeader:
        paragraph.nextTab.leader = rtf::TabLeader(word.character);
        break;
    case ControlAction::TabPosition:
    case ControlAction::BarTabPosition:
        if (word.action == ControlAction::BarTabPosition)
            paragraph.nextTab.kind = rtf::TabKind::Bar;
        paragraph.nextTab.position = value;
        // Takes the finished stop and leaves a default one, so that a kind holds for one stop
        // only: after a right tab at 1440, a position of 2880 alone gives a stop of the default
        // kind.
        addTab(format.tabs, std::exchange(paragraph.nextTab, TabStop()));
        break;
    case ControlAction::PageBreakBefore:
        format.pageBreakBefore = on;
        break;
    case ControlAction::KeepTogether:
        format.keepTogether = on;
        break;
    case ControlAction::KeepWithNext:
        format.keepWithNext = on;
        break;
    case ControlAction::WidowControl:
        format.widowControl = true;
        break;
    case ControlAction::NoWidowControl:
        format.widowControl = false;
        break;
    default:
        return false;
    }
    return true;
}

// LibreOffice and Word take a page break in a table for none.
void Reader::pageBreak()
{
    if (m_state.paragraph.inTable)
        return;
    // The current paragraph has already ended, so the break belongs to the one that appendMark
    // will start.
    if (m_pendingBreak != PendingBreak::None) {
        m_nextParagraphBreaksPage = true;
    } else if (m_paragraphHasContent) {
        // Text before the break ends as a paragraph of its own, and the next one starts the page.
        paragraphBreak();
        m_nextParagraphBreaksPage = true;
    } else {
        // Nothing is in the paragraph yet, so it starts the page itself. Its entry exists already
        // and is written again with the flag.
        m_paragraphBreaksPage = true;
        recordParagraph();
    }
}

// Puts the mark that ends a paragraph into the text and adds the entry of the paragraph after it.
// The section and the page break flag must be settled before the entry is made, as
// currentParagraph reads both.
void Reader::appendMark(char16_t mark, bool plainParagraph)
{
    // Looks at the paragraph that ends, so it has to come before the new entry is added. The new
    // count makes older numbering start another list.
    if (m_result.paragraphs.back().list < 0)
        ++m_oldListSequence;
    m_result.text.append(QChar(mark));
    // The runs must grow with the text, here by the one character of the mark.
    extendRuns(1, currentFormat());
    // The flag moves on to the paragraph that starts now and is cleared for the one after.
    m_paragraphBreaksPage = std::exchange(m_nextParagraphBreaksPage, false);
    // Paragraphs outside tables start the section that has started, and so does a table's first
    // cell; the other cells stay in the table's section.
    const bool firstCell = mark == cellStartMark && m_openTables.size() == 1
                           && m_result.tables[m_openTables.back().table].cellsPerRow.empty()
                           && m_openTables.back().cellsInRow == 1;
    // The last section's index, or 0 while none is stated: 3 sections give 2.
    if (m_openTables.empty() || firstCell)
        m_paragraphSection = std::max(0, int(m_result.sections.size()) - 1);
    // A paragraph that only holds a table has no properties but its section.
    m_result.paragraphs.push_back(plainParagraph ? Paragraph{.section = currentSectionIndex()}
                                                 : currentParagraph());
    m_paragraphHasContent = false;
    m_paragraphFromGroup = false;
    // Must be taken before m_paragraphStart moves on.
    m_previousParagraphStart = m_paragraphStart;
    m_paragraphStart = m_result.text.size();
    m_longParagraph = false;
    m_oldListTextStart = -1;
    // Comes last, when text, runs and paragraphs agree again. With 1000 characters given, a part
    // size of 4000 and a settled end of 5200, the 4200 waiting are handed over.
    if (m_part && !m_stopped) {
        const qsizetype end = settledEnd();
        if (end - m_givenText >= m_partCharacters)
            givePart(end, false);
    }
}

void Reader::recordParagraph()
{
    // The properties of a group that has closed hold for this paragraph, not those in force now.
    if (m_paragraphFromGroup)
        return;
    RecordedParagraph &recorded = m_recordedParagraph;
    // The number of paragraphs is compared as well, since a new paragraph with equal properties
    // still needs its own record. A value that currentParagraph comes to depend on must be added
    // to this comparison, or its changes go unnoticed.
    if (m_paragraphRecorded && recorded.paragraphs == m_result.paragraphs.size()
        && recorded.oldListSequence == m_oldListSequence
        && recorded.section == currentSectionIndex() && recorded.breaksPage == m_paragraphBreaksPage
        && recorded.widowControlByDefault == m_widowControlByDefault
        && recorded.state == m_state.paragraph)
        return;
    m_result.paragraphs.back() = currentParagraph();
    recorded.state = m_state.paragraph;
    recorded.oldListSequence = m_oldListSequence;
    recorded.section = currentSectionIndex();
    recorded.breaksPage = m_paragraphBreaksPage;
    recorded.widowControlByDefault = m_widowControlByDefault;
    recorded.paragraphs = m_result.paragraphs.size();
    m_paragraphRecorded = true;
}

Paragraph Reader::currentParagraph()
{
    const ParagraphState &paragraph = m_state.paragraph;
    // In a right-to-left paragraph \ql means the start of the line, the right, and \qr the end.
    Paragraph result;
    result.alignment = mirroredAlignment(paragraph.alignment,
                                         paragraph.direction == ParagraphDirection::RightToLeft);
    // May add a list to the result, which is why this method is not const.
    result.list = listIndex(paragraph);
    result.direction = paragraph.direction;
    result.format = paragraph.format;
    result.style = paragraph.style;
    result.headingLevel = paragraph.headingLevel;
    result.section = currentSectionIndex();
    ParagraphFormat &format = result.format;
    // A page starts here through the paragraph's own property or through a page break read before
    // its text.
    format.pageBreakBefore = format.pageBreakBefore || m_paragraphBreaksPage;
    if (!format.widowControl && m_widowControlByDefault)
        format.widowControl = true;
    // \slmult means nothing without a spacing to multiply, and exactly is exactly.
    format.lineSpacingMultiple = format.lineSpacingMultiple && format.lineSpacing > 0;
    return result;
}

void Reader::paragraphBreak()
{
    // A high surrogate still waiting belongs to the paragraph that ends, so it is dealt with
    // before the break.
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
    // With a break pending the paragraph has ended already, and another break would add an empty
    // one.
    if (m_pendingBreak != PendingBreak::None || !m_paragraphHasContent)
        return;
    paragraphBreak();
}

} // namespace rtf::reading
