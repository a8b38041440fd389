#include "rtf/rtf_reader.h"

#include "rtf/rtf_reader_state.h"

#include <algorithm>

namespace rtf {

namespace reading {

RichText Reader::read()
{
    m_result.text.reserve(textRoom(m_tokenizer.size()));
    while (!m_finished && !m_stopped) {
        const Token token = m_tokenizer.next();
        if (token.kind == TokenKind::End)
            break;
        if (m_skipDepth >= 0) {
            skipToken(token);
            continue;
        }
        if (m_starred) {
            m_starred = false;
            const ControlWord *word
                = token.kind == TokenKind::ControlWord ? findControlWord(token.text) : nullptr;
            if (!word || !readsDestination(word->action)) {
                m_skipDepth = 0;
                skipToken(token);
                continue;
            }
        }
        if (m_fallbackLeft > 0 && token.kind != TokenKind::GroupStart
            && token.kind != TokenKind::GroupEnd) {
            fallbackToken(token);
            continue;
        }
        m_fallbackLeft = 0;
        switch (token.kind) {
        case TokenKind::GroupStart:
            groupStart();
            break;
        case TokenKind::GroupEnd:
            groupEnd();
            break;
        case TokenKind::ControlWord:
        case TokenKind::ControlSymbol:
            if (const ControlWord *word = findControlWord(token.kind == TokenKind::ControlWord
                                                              ? token.text
                                                              : QByteArrayView(&token.symbol, 1))) {
                Token inRange = token;
                const ParameterRange range = parameterRange(word->action);
                inRange.parameter = std::clamp(token.parameter, range.min, range.max);
                controlWord(*word, inRange);
            }
            break;
        case TokenKind::HexByte:
            hexByte(token.byte);
            break;
        case TokenKind::Text:
            textBytes(token.text);
            break;
        case TokenKind::End:
            break;
        }
    }
    if (m_stopped)
        return {};
    flushSurrogate();
    if (m_state.destination == Destination::FontTable)
        finishFontTable();
    while (!m_openTables.empty())
        closeTable();
    dropSectionsWithoutText();
    m_result.defaultFont = font(m_defaultFont);
    // Closing the tables above may have given a part whose taker wanted no more.
    if (m_part && !m_stopped)
        givePart(m_result.text.size(), true);
    return std::move(m_result);
}

void Reader::readInParts(qsizetype partCharacters,
                         const ReadPart &part,
                         RichText &&room,
                         qsizetype &bytesRead)
{
    m_result = std::move(room);
    m_part = &part;
    m_bytesRead = &bytesRead;
    m_partCharacters = std::max<qsizetype>(partCharacters, 1);
    read();
}

// Where the text stops changing: before the paragraph ahead of the current one, whose end may
// yet become a table's first cell, and before any open table. What else is taken back (a
// footnote's number, a list's marker text) lies in the current paragraph or in an open table.
qsizetype Reader::settledEnd() const
{
    qsizetype end = m_previousParagraphStart;
    if (!m_openTables.empty())
        end = std::min(end, m_result.tables[m_openTables.front().table].start);
    return end;
}

void Reader::givePart(qsizetype end, bool last)
{
    RichText part;
    part.text = m_result.text.mid(m_givenText, end - m_givenText);
    // The runs before the end no longer change, but for the last one's length beyond it: the run
    // given whole last may yet grow.
    for (qsizetype left = end - m_givenText; left > 0;) {
        if (m_givenRunPart == m_result.runs[m_givenRun].length) {
            ++m_givenRun;
            m_givenRunPart = 0;
        }
        const TextRun &run = m_result.runs[m_givenRun];
        const qsizetype taken = std::min(left, run.length - m_givenRunPart);
        part.runs.push_back({taken, run.format});
        left -= taken;
        m_givenRunPart += taken;
    }
    m_givenParagraphEnds += std::count_if(part.text.cbegin(), part.text.cend(), isParagraphEnd);
    const size_t paragraphs
        = last ? m_result.paragraphs.size()
               : std::min(m_result.paragraphs.size(), size_t(m_givenParagraphEnds) + 1);
    part.paragraphs.assign(m_result.paragraphs.begin() + qsizetype(m_givenParagraphs),
                           m_result.paragraphs.begin() + qsizetype(paragraphs));
    // A paragraph that goes on past the end is given as it stands, and again with the next part.
    const bool endsInParagraph = !last && !part.text.isEmpty() && !isParagraphEnd(part.text.back());
    m_givenParagraphs = endsInParagraph ? paragraphs - 1 : paragraphs;
    const auto giveNew = [](const auto &all, size_t &given, auto &to, size_t upTo) {
        to.assign(all.begin() + qsizetype(given), all.begin() + qsizetype(upTo));
        given = upTo;
    };
    giveNew(m_result.formats, m_givenFormats, part.formats, m_result.formats.size());
    giveNew(m_result.lists, m_givenLists, part.lists, m_result.lists.size());
    giveNew(m_result.images, m_givenImages, part.images, m_result.images.size());
    giveNew(m_result.notes, m_givenNotes, part.notes, m_result.notes.size());
    part.page = m_result.page;
    // All so far: the last may yet change.
    part.sections = m_result.sections;
    // Tables that start before the end are closed: an open one holds the end back.
    size_t tables = m_givenTables;
    while (tables < m_result.tables.size() && (last || m_result.tables[tables].start < end))
        ++tables;
    giveNew(m_result.tables, m_givenTables, part.tables, tables);
    part.defaultFont = m_result.defaultFont;
    part.stylesAndInfo = m_result.stylesAndInfo;
    m_givenText = end;
    *m_bytesRead = last ? m_tokenizer.size() : m_tokenizer.position();
    m_stopped = !(*m_part)(std::move(part), last);
}

// A long paragraph goes in parts as its text comes, but for what may yet be taken back: a
// footnote's number or a list's older marker text. Outside tables only, which go whole.
void Reader::givePartOfLongParagraph()
{
    if (m_stopped || !m_openTables.empty())
        return;
    qsizetype end = m_result.text.size();
    for (const qsizetype kept : {m_lastMarkStart, m_oldListTextStart}) {
        if (kept >= 0)
            end = std::min(end, kept);
    }
    if (end > m_paragraphStart && m_result.text[end - 1].isHighSurrogate())
        --end;
    if (end > m_paragraphStart && end - m_givenText >= m_partCharacters)
        givePart(end, false);
}

void Reader::groupStart()
{
    flushSurrogate();
    if (m_savedStates.size() < maxKeptGroups && m_deepDestinations.empty()) {
        m_savedStates.push_back(m_state);
        m_state.characterWords = false;
        if (m_state.destination == Destination::StyleSheet)
            startStyle();
        return;
    }
    if (!m_deepDestinations.empty() && m_deepDestinations.back().first == m_state.destination)
        ++m_deepDestinations.back().second;
    else
        m_deepDestinations.emplace_back(m_state.destination, 1);
}

void Reader::groupEnd()
{
    flushSurrogate();
    if (!m_deepDestinations.empty()) {
        const Destination left = m_state.destination;
        m_state.destination = m_deepDestinations.back().first;
        if (--m_deepDestinations.back().second == 0)
            m_deepDestinations.pop_back();
        if (left != m_state.destination)
            destinationLeft(left);
        return;
    }
    if (m_savedStates.empty()) {
        m_finished = true;
        return;
    }
    GroupState &outer = m_savedStates.back();
    const Destination left = m_state.destination;
    if (left == Destination::OldListNumbering && outer.destination != left) {
        outer.paragraph.oldList = true;
        outer.paragraph.oldListStyle = m_oldListStyle;
        outer.paragraph.oldListLevel = m_oldListLevel;
        // The marker text before is for readers without numbering.
        if (m_oldListStyle && m_oldListTextStart >= m_paragraphStart
            && m_oldListTextEnd == m_result.text.size())
            chopText(m_oldListTextStart);
        m_oldListTextStart = -1;
    }
    if (m_state.oldListText && !outer.oldListText)
        m_oldListTextEnd = m_result.text.size();
    // The entry's state is what the style gives.
    if (left == Destination::Style && outer.destination != left)
        finishStyle();
    if (left == Destination::Document && outer.destination == Destination::Document
        && m_paragraphHasContent && m_pendingBreak == PendingBreak::None
        && !(m_state.paragraph == outer.paragraph)) {
        m_result.paragraphs.back() = currentParagraph();
        m_paragraphFromGroup = true;
        m_paragraphRecorded = false;
    }
    m_state = std::move(outer);
    m_savedStates.pop_back();
    if (left != m_state.destination)
        destinationLeft(left);
    // The group that {\rtf opened is closed: what follows is not part of the document.
    m_finished = m_savedStates.empty();
}

// What a destination leaves behind when its group closes or another destination takes over.
void Reader::destinationLeft(Destination left)
{
    switch (left) {
    case Destination::FontTable:
        finishFontTable();
        break;
    case Destination::ColorTable:
        finishColorTable();
        break;
    case Destination::ListDefinition:
        finishListDefinition();
        break;
    case Destination::LevelText:
        finishLevelText();
        break;
    case Destination::ListOverride:
        finishListOverride();
        break;
    case Destination::Picture:
        finishPicture();
        break;
    default:
        break;
    }
}

// Inside an unread destination only the nesting counts, and \bin data must not be taken for
// braces.
void Reader::skipToken(const Token &token)
{
    switch (token.kind) {
    case TokenKind::GroupStart:
        ++m_skipDepth;
        break;
    case TokenKind::GroupEnd:
        if (m_skipDepth-- == 0) {
            if (m_subdocumentStart >= 0)
                finishSubdocument();
            groupEnd();
        }
        break;
    case TokenKind::ControlWord:
        if (token.hasParameter && token.text == "bin")
            m_tokenizer.takeBytes(token.parameter);
        break;
    default:
        break;
    }
}

// The characters that stand in for a \u character in readers without Unicode: a \'hh, a control
// word or symbol, or a byte of text counts as one each.
void Reader::fallbackToken(const Token &token)
{
    switch (token.kind) {
    case TokenKind::Text: {
        const QByteArrayView bytes = token.text;
        qsizetype position = 0;
        while (m_fallbackLeft > 0 && position < bytes.size()) {
            ++position;
            --m_fallbackLeft;
            // A UTF-8 character counts once, with its continuation bytes.
            if (m_literalText == LiteralText::Utf8) {
                while (position < bytes.size() && (uchar(bytes[position]) & 0xC0) == 0x80)
                    ++position;
            }
        }
        if (position < bytes.size())
            textBytes(bytes.sliced(position));
        break;
    }
    case TokenKind::ControlWord:
        if (token.hasParameter && token.text == "bin")
            m_tokenizer.takeBytes(token.parameter);
        --m_fallbackLeft;
        break;
    default:
        --m_fallbackLeft;
        break;
    }
}

void Reader::controlWord(const ControlWord &word, const Token &token)
{
    // A half waiting for its partner takes the state it was read in: only a \u right after it
    // may join it.
    if (word.action != ControlAction::Unicode)
        flushSurrogate();
    if (m_state.destination == Destination::Style)
        recordStyleWord(word, token);
    switch (controlGroup(word.action)) {
    case ControlGroup::Character:
        characterWord(word, token);
        m_state.characterWords = true;
        break;
    case ControlGroup::Paragraph:
        paragraphWord(word, token);
        if (word.action != ControlAction::ParagraphDefault && word.action != ControlAction::InTable
            && word.action != ControlAction::TableDepth && word.action != ControlAction::Paragraph
            && word.action != ControlAction::SectionBreak && word.action != ControlAction::PageBreak
            && word.action != ControlAction::DocumentWidowControl)
            m_state.paragraph.ownWords = true;
        break;
    case ControlGroup::Table:
        tableWord(word, token);
        break;
    case ControlGroup::List:
        listWord(word, token);
        break;
    case ControlGroup::Picture:
        pictureWord(word, token);
        break;
    case ControlGroup::Note:
        noteWord(word, token);
        break;
    case ControlGroup::Page:
        pageWord(word, token);
        break;
    case ControlGroup::Field:
        fieldWord(word, token);
        break;
    case ControlGroup::Text:
        textWord(word, token);
        break;
    case ControlGroup::FontsAndColors:
        fontsAndColorsWord(word, token);
        break;
    case ControlGroup::StylesAndInfo:
        stylesAndInfoWord(word, token);
        break;
    case ControlGroup::Destination:
        otherDestination(word.action);
        break;
    }
}

void Reader::otherDestination(ControlAction action)
{
    if (action == ControlAction::TextDestination && inText())
        enterDestination(Destination::Document);
    else
        enterDestination(std::nullopt);
}

void Reader::enterDestination(std::optional<Destination> entered)
{
    const Destination current = m_state.destination;
    if (!entered) {
        m_skipDepth = 0;
        return;
    }
    // The alternative is part of the font table's entry, which stays open.
    if (current != *entered && current != Destination::Document && current != Destination::Hidden
        && *entered != Destination::FontAlternative)
        destinationLeft(current);
    m_state.destination = *entered;
}

} // namespace reading

using reading::Reader;
using reading::textRoom;

bool isRtf(QByteArrayView data)
{
    return data.startsWith("{\\rtf");
}

RichText readRtf(QByteArrayView data, LiteralText literalText)
{
    return Reader(data, literalText).read();
}

RtfPartReader::RtfPartReader(QByteArrayView data, qsizetype partCharacters, LiteralText literalText)
    : m_data(data)
    , m_partCharacters(partCharacters)
    , m_literalText(literalText)
{
    m_room.text.reserve(textRoom(data.size()));
    // Formatted text as word processors write it takes some thirty bytes a run: room for twice
    // as many.
    m_room.runs.reserve(size_t(data.size() / 16));
}

void RtfPartReader::read(const ReadPart &part)
{
    Reader(m_data, m_literalText)
        .readInParts(m_partCharacters, part, std::move(m_room), m_bytesRead);
}

} // namespace rtf
