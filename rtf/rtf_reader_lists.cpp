/*
 * Reads the list tables and the older paragraph numbering, and finds the list in the result that a
 * paragraph belongs to. The levels of a definition gather in m_listLevels until
 * finishListDefinition files them by the list's id, and finishListOverride ties an override number
 * to such an id. A paragraph states only an override and a level, which overrideStyle follows to a
 * style and listIndex turns into an entry of m_result.lists. Each finish method must run before
 * the next group of its kind starts, as that resets the members it reads.
 */
#include "rtf/rtf_reader_state.h"

#include <utility>

namespace rtf::reading {

namespace {

// No style means a level without a marker, and listIndex then gives the paragraph no list. Number
// formats without a case of their own count as decimal.
std::optional<ListStyle> levelStyle(int numberFormat)
{
    switch (numberFormat) {
    case 1:
        return ListStyle::UpperRoman;
    case 2:
        return ListStyle::LowerRoman;
    case 3:
        return ListStyle::UpperAlpha;
    case 4:
        return ListStyle::LowerAlpha;
    case 23:
        return ListStyle::Disc;
    case 255:
        return std::nullopt;
    default:
        return ListStyle::Decimal;
    }
}

// The shape of a bullet from the character its level shows.
ListStyle bulletStyle(QStringView levelText)
{
    // The first character with a known shape decides and others before it are passed over, so "-o"
    // is a circle; a text without one is a disc.
    for (const QChar c : levelText) {
        switch (c.unicode()) {
        case u'o':
        case 0x25E6:
        case 0x25CB:
        case 0xF06F:
            return ListStyle::Circle;
        case 0x25AA:
        case 0x25A0:
        case 0x00A7:
        case 0xF0A7:
        case 0xF06E:
            return ListStyle::Square;
        default:
            break;
        }
    }
    return ListStyle::Disc;
}

} // namespace

void Reader::listWord(const ControlWord &word, const Token &token)
{
    // These words start a group that must be entered or skipped wherever it stands, so they are
    // handled before the checks on the current destination.
    if (readsDestination(word.action)) {
        listDestination(word.action);
        return;
    }
    const bool oldList = m_state.destination == Destination::OldListNumbering;
    switch (word.action) {
    case ControlAction::LevelNumberFormat:
        if (m_state.destination == Destination::ListLevel && !m_listLevels.empty())
            m_listLevels.back() = levelStyle(token.parameter);
        return;
    // The same word gives the id of the list being defined in a definition, and the list referred
    // to in an override.
    case ControlAction::ListId:
        if (m_state.destination == Destination::ListDefinition)
            m_listId = token.parameter;
        else if (m_state.destination == Destination::ListOverride)
            m_overrideListId = token.parameter;
        return;
    default:
        break;
    }
    if (!oldList)
        return;
    switch (word.action) {
    case ControlAction::OldListBody:
        m_oldListLevel = 0;
        break;
    case ControlAction::OldListBullet:
        m_oldListLevel = 0;
        m_oldListStyle = ListStyle::Disc;
        break;
    case ControlAction::OldListLevel:
        // The file counts levels from 1, the reader from 0: a parameter of 3 is level 2.
        m_oldListLevel = token.parameter - 1;
        break;
    case ControlAction::OldListContinue:
        // Without a style listIndex finds no older list for the paragraph.
        m_oldListStyle = std::nullopt;
        break;
    case ControlAction::OldListDecimal:
        m_oldListStyle = ListStyle::Decimal;
        break;
    case ControlAction::OldListUpperRoman:
        m_oldListStyle = ListStyle::UpperRoman;
        break;
    case ControlAction::OldListLowerRoman:
        m_oldListStyle = ListStyle::LowerRoman;
        break;
    case ControlAction::OldListUpperAlpha:
        m_oldListStyle = ListStyle::UpperAlpha;
        break;
    case ControlAction::OldListLowerAlpha:
        m_oldListStyle = ListStyle::LowerAlpha;
        break;
    default:
        break;
    }
}

void Reader::listDestination(ControlAction action)
{
    const Destination current = m_state.destination;
    const bool fromText = inText();
    // Stays empty where the group stands in the wrong place, and enterDestination then skips the
    // group.
    std::optional<Destination> entered;
    switch (action) {
    case ControlAction::OldListText:
        if (fromText) {
            entered = Destination::Document;
            if (current == Destination::Document) {
                // Runs before the start is taken, so that anything it appends to the text stands
                // before the marker and not in it.
                documentContent();
                m_oldListTextStart = m_result.text.size();
                m_state.oldListText = true;
            }
        }
        break;
    case ControlAction::ListText:
        // The marker is shown by the list, where the list table defines it.
        if (fromText && !m_haveListTable)
            entered = Destination::Document;
        break;
    case ControlAction::ListTable:
        if (fromText) {
            entered = Destination::ListTable;
            m_haveListTable = true;
        }
        break;
    case ControlAction::ListDefinition:
        if (current == Destination::ListTable) {
            entered = Destination::ListDefinition;
            m_listLevels.clear();
            // 0 stands for no id stated, and finishListDefinition drops such a definition.
            m_listId = 0;
        }
        break;
    case ControlAction::ListLevel:
        // The size is checked before the level is added, so a definition holds at most
        // maxListLevel + 1 levels, numbered from 0; groups beyond that are skipped.
        if (current == Destination::ListDefinition && m_listLevels.size() <= size_t(maxListLevel)) {
            entered = Destination::ListLevel;
            // Decimal holds until the level's number format replaces it.
            m_listLevels.emplace_back(ListStyle::Decimal);
        }
        break;
    case ControlAction::LevelText:
        if (current == Destination::ListLevel) {
            entered = Destination::LevelText;
            m_levelText.clear();
        }
        break;
    case ControlAction::ListOverrideTable:
        if (fromText)
            entered = Destination::ListOverrideTable;
        break;
    case ControlAction::ListOverride:
        if (current == Destination::ListOverrideTable) {
            entered = Destination::ListOverride;
            // An override that leaves out a number must not take that of the one before.
            m_overrideListId = m_overrideNumber = 0;
        }
        break;
    case ControlAction::OldListNumbering:
        if (fromText) {
            entered = Destination::OldListNumbering;
            m_oldListStyle = ListStyle::Decimal;
            m_oldListLevel = 0;
        }
        break;
    default:
        break;
    }
    enterDestination(entered);
}

void Reader::finishListDefinition()
{
    if (m_listId != 0)
        m_listDefinitions.insert(m_listId, m_listLevels);
}

void Reader::finishLevelText()
{
    // Only bullets are refined, numbered levels keep their style. The number format must have been
    // read by now: a level of format 23 whose text holds 0x25AA turns from a disc into a square
    // here.
    if (!m_listLevels.empty() && m_listLevels.back() == ListStyle::Disc)
        m_listLevels.back() = bulletStyle(m_levelText);
}

void Reader::finishListOverride()
{
    if (m_overrideNumber == 0)
        return;
    // Stored before the loop, as giveStyleItsList looks the override up again through
    // overrideStyle.
    m_overrides.insert(m_overrideNumber, m_overrideListId);
    // The style sheet comes before the list tables.
    for (const ReadStyle &style : std::as_const(m_paragraphStyles)) {
        if (style.listOverride == m_overrideNumber)
            giveStyleItsList(style);
    }
}

// Goes from the override to its list's definition to the level. An empty result means either that
// no definition was found or that the level shows no marker; callers treat both alike.
std::optional<ListStyle> Reader::overrideStyle(int override, int level) const
{
    const auto listId = m_overrides.constFind(override);
    const auto definition = listId != m_overrides.cend() ? m_listDefinitions.constFind(*listId)
                                                         : m_listDefinitions.cend();
    // The check for an empty definition also keeps size() - 1 below from wrapping round.
    if (definition == m_listDefinitions.cend() || definition->empty())
        return std::nullopt;
    // A level deeper than the definition takes its last one: with 3 levels defined, level 5 reads
    // index 2.
    return (*definition)[std::min(size_t(level), definition->size() - 1)];
}

void Reader::giveStyleItsList(const ReadStyle &style)
{
    std::vector<Style> &styles = m_result.stylesAndInfo.styles;
    // The style's index is checked against the model's styles, as -1 stands for none.
    if (style.listOverride == 0 || style.index < 0 || size_t(style.index) >= styles.size())
        return;
    if (const std::optional<ListStyle> kind = overrideStyle(style.listOverride, style.listLevel))
        styles[size_t(style.index)].list = List{*kind, style.listLevel};
}

// Gives the index in m_result.lists, or -1 for no list. Paragraphs with the same key share one
// entry, made when the first of them asks.
int Reader::listIndex(const ParagraphState &paragraph)
{
    std::optional<ListStyle> style;
    int level = 0;
    quint64 key = 0;
    if (paragraph.listOverride != 0) {
        level = paragraph.listLevel;
        // The level takes the low 8 bits and the override the 32 above: override 3 at level 2
        // gives 770. The cast to quint32 keeps a negative override from spilling into the high
        // bits.
        key = quint64(quint32(paragraph.listOverride)) << 8 | quint64(level);
        if (const auto known = m_listIndexes.constFind(key); known != m_listIndexes.cend())
            return *known;
        style = overrideStyle(paragraph.listOverride, level);
    } else if (paragraph.oldList && paragraph.oldListStyle) {
        style = paragraph.oldListStyle;
        level = paragraph.oldListLevel;
        // The top bit keeps these keys apart from those of overrides. The sequence number is part
        // of the key, so the same style and level after a paragraph outside lists make a new list.
        key = quint64(1) << 63 | quint64(m_oldListSequence) << 16 | quint64(*style) << 8
              | quint64(level);
        if (const auto known = m_listIndexes.constFind(key); known != m_listIndexes.cend())
            return *known;
    } else {
        return -1;
    }
    int index = -1;
    if (style) {
        index = int(m_result.lists.size());
        m_result.lists.push_back({*style, level});
    }
    // -1 is remembered too, and a remembered answer is returned before overrideStyle is asked
    // again, so the list tables have to be read before the text that uses them.
    m_listIndexes.insert(key, index);
    return index;
}

} // namespace rtf::reading
