/*
 * Keeps the character formatting in force and turns it into indexes into m_result.formats. Control
 * words change m_state, where fonts and colours stay plain numbers; a format is built from them
 * only when an index is asked for. The look-up goes first by a key of numbers, then by the whole
 * format, so equal formats share one index. The index found is cached in m_state, so it is saved
 * and brought back with the group. Many getters take `associated`, which prefers the associated
 * font, size, bold and italic where they were set.
 */
#include "rtf/rtf_reader_state.h"

namespace rtf::reading {

namespace {

// A missing, zero or negative size gives the default, so no text ends up without a height. The
// unit stays half points until characterFormat halves it: 23 becomes 11.5 points.
int halfPoints(const Token &token)
{
    return token.hasParameter && token.parameter > 0 ? token.parameter : defaultHalfPoints;
}

} // namespace

// A formatted word looks its format up: qHashMulti over the fields cost more than the rest of
// the look-up. The fields go in pairs through products that do not wait on each other, each taking
// the seed so that no file can make its formats collide whatever the seed.
size_t qHash(const FormatKey &key, size_t seed)
{
    // The cast to quint32 keeps a negative low value out of the upper half: -1 fills the lower 32
    // bits only, where sign extension would wipe out `high`.
    const auto pair = [seed](int low, int high) {
        return (quint64(quint32(low)) | quint64(quint32(high)) << 32) ^ seed;
    };
    // Vertical has bits 8 and 9, underline bits 10 to 14, capitals the bits from 15. A value too
    // large for its bits would only cause more collisions, since a hash need not be unique.
    const int flags
        = key.flags | int(key.vertical) << 8 | int(key.underline) << 10 | int(key.capitals) << 15;
    quint64 hash = pair(key.font, key.color) * 0x9E3779B97F4A7C15u
                   + pair(key.background, key.halfPoints) * 0xC2B2AE3D27D4EB4Fu
                   + pair(key.underlineColor, key.spacingTwips) * 0x165667B19E3779F9u
                   + pair(key.scalePercent, key.language) * 0xD6E8FEB86659FD93u
                   + pair(key.eastAsianLanguage, key.languageNp) * 0xFF51AFD7ED558CCDu
                   + pair(flags, key.characterStyle) * 0xC4CEB9FE1A85EC53u;
    // A product carries differences upwards only, so the upper half is folded down, multiplied
    // once more and folded again to reach the low bits.
    hash ^= hash >> 32;
    hash *= 0x9E3779B97F4A7C15u;
    return size_t(hash ^ hash >> 29);
}

// One case a word, as the group lists them: long, but read as a table.
void Reader::characterWord(const ControlWord &word, const Token &token)
{
    // A switch word without a number turns its property on, and only a zero turns it off: \b and
    // \b1 set bold, \b0 ends it.
    const bool on = !token.hasParameter || token.parameter != 0;
    CharacterState &character = m_state.character;
    switch (word.action) {
    case ControlAction::Font:
        if (m_state.destination == Destination::FontTable) {
            // The subscript creates the entry if the number is new, so a font counts as known even
            // before its name is read; an existing entry stays as it is.
            m_fonts[token.parameter];
            tablesChanged();
        }
        character.font = token.parameter;
        break;
    case ControlAction::UnicodeSkip:
        // No format depends on the skip count, so this returns without formatChanged(). As part of
        // m_state the count ends with its group.
        m_state.unicodeSkip = token.hasParameter ? token.parameter : 1;
        return;
    case ControlAction::Bold:
        character.bold = on;
        break;
    case ControlAction::Italic:
        character.italic = on;
        break;
    case ControlAction::Underline:
        // One action serves the various underline words: the word's table entry carries the kind
        // of line, and a zero parameter removes whichever is set.
        character.underline = on ? Underline(word.character) : Underline::None;
        break;
    case ControlAction::UnderlineNone:
        character.underline = Underline::None;
        break;
    case ControlAction::UnderlineColor:
        character.underlineColor = token.parameter;
        break;
    case ControlAction::Strike:
        character.strike = on;
        break;
    case ControlAction::SmallCapitals:
        character.capitals = on ? Capitals::Small : Capitals::None;
        break;
    case ControlAction::AllCapitals:
        character.capitals = on ? Capitals::All : Capitals::None;
        break;
    case ControlAction::Hidden:
        character.hidden = on;
        break;
    case ControlAction::SpacingQuarterPoints:
        // A quarter point is 5 twips, as a point has 20: a parameter of 8 gives 40 twips, or 2
        // points.
        character.spacingTwips = token.parameter * 5;
        break;
    case ControlAction::SpacingTwips:
        character.spacingTwips = token.parameter;
        break;
    case ControlAction::CharacterScale:
        character.scalePercent = token.hasParameter ? token.parameter : 100;
        break;
    case ControlAction::Language:
        character.language = token.parameter;
        break;
    case ControlAction::EastAsianLanguage:
        character.eastAsianLanguage = token.parameter;
        break;
    case ControlAction::LanguageNp:
        character.languageNp = token.parameter;
        break;
    case ControlAction::Superscript:
        character.vertical = on ? VerticalPosition::Superscript : VerticalPosition::Normal;
        break;
    case ControlAction::Subscript:
        character.vertical = on ? VerticalPosition::Subscript : VerticalPosition::Normal;
        break;
    case ControlAction::NoSuperSub:
        character.vertical = VerticalPosition::Normal;
        break;
    case ControlAction::RaisedBy:
        // Only the direction is kept, not the distance: a missing or positive number raises, zero
        // goes back to the normal line.
        character.vertical = !token.hasParameter || token.parameter > 0
                                 ? VerticalPosition::Superscript
                                 : VerticalPosition::Normal;
        break;
    case ControlAction::LoweredBy:
        character.vertical = !token.hasParameter || token.parameter > 0
                                 ? VerticalPosition::Subscript
                                 : VerticalPosition::Normal;
        break;
    case ControlAction::Highlight:
    case ControlAction::Shading:
        // Both words write the same field, so the later one wins.
        character.background = token.parameter;
        break;
    case ControlAction::RightToLeftText:
        m_state.rightToLeft = true;
        break;
    case ControlAction::LeftToRightText:
        m_state.rightToLeft = false;
        break;
    case ControlAction::Plain:
        character = CharacterState();
        m_state.doubleByte = m_state.rightToLeft = false;
        m_state.characterStyle = -1;
        break;
    case ControlAction::FontSize:
        character.halfPoints = halfPoints(token);
        break;
    case ControlAction::Color:
        character.color = token.parameter;
        break;
    case ControlAction::AssociatedBold:
        character.associatedBold = on;
        break;
    case ControlAction::AssociatedItalic:
        character.associatedItalic = on;
        break;
    case ControlAction::AssociatedFont:
        character.associatedFont = token.parameter;
        break;
    case ControlAction::AssociatedFontSize:
        character.associatedHalfPoints = halfPoints(token);
        break;
    case ControlAction::SingleByteText:
        m_state.doubleByte = false;
        break;
    case ControlAction::DoubleByteText:
        m_state.doubleByte = true;
        break;
    default:
        return;
    }
    // The indexes cached in m_state were found for the values before this word. A new case that
    // alters what characterFormat reads must break, not return, to get here.
    formatChanged();
}

// Gives the font's number, not its entry, so it can serve as part of a key. A negative number
// stands for no choice and yields the document's default font.
int Reader::effectiveFont(bool associated) const
{
    const CharacterState &character = m_state.character;
    const int font
        = associated && character.associatedFont ? *character.associatedFont : character.font;
    return font >= 0 ? font : m_defaultFont;
}

// A number missing from the font table falls back to the default font's entry: with default 0, an
// unlisted \f7 gives font 0. If that is missing too, the result is an empty Font.
Font Reader::font(int font) const
{
    auto entry = m_fonts.constFind(font);
    if (entry == m_fonts.cend() && font != m_defaultFont)
        entry = m_fonts.constFind(m_defaultFont);
    if (entry == m_fonts.cend())
        return {};
    return {entry->name, entry->alternative, entry->family};
}

// Resolves the state's numbers into a format that stands on its own. An associated value that was
// never set falls back to the ordinary one.
CharacterFormat Reader::characterFormat(bool associated) const
{
    const CharacterState &character = m_state.character;
    CharacterFormat format;
    format.bold = associated ? character.associatedBold.value_or(character.bold) : character.bold;
    format.italic
        = associated ? character.associatedItalic.value_or(character.italic) : character.italic;
    format.underline = character.underline;
    format.strike = character.strike;
    format.vertical = character.vertical;
    format.font = font(effectiveFont(associated));
    format.pointSize = (associated ? character.associatedHalfPoints.value_or(character.halfPoints)
                                   : character.halfPoints)
                       / 2.0;
    // An index outside the colour table gives no colour, and an entry within it may itself be
    // empty.
    const auto color = [this](int index) {
        return index >= 0 && size_t(index) < m_colors.size() ? m_colors[size_t(index)]
                                                             : std::nullopt;
    };
    format.color = color(character.color);
    // Index 0 means no background here, while for text and underline it is looked up like other
    // indexes.
    if (character.background > 0)
        format.background = color(character.background);
    format.link = m_state.link;
    format.style = m_state.characterStyle;
    format.underlineColor = color(character.underlineColor);
    format.capitals = character.capitals;
    format.hidden = character.hidden;
    format.spacingTwips = character.spacingTwips;
    format.scalePercent = character.scalePercent;
    format.language = character.language;
    format.eastAsianLanguage = character.eastAsianLanguage;
    format.languageNp = character.languageNp;
    return format;
}

// The index is the list's size before the append: with three formats present the new one gets 3
// and lands there. Entries must never be moved or removed, as runs refer to them by position.
int Reader::formatIndex(const CharacterFormat &format)
{
    auto entry = m_formatIndexes.constFind(format);
    if (entry == m_formatIndexes.cend()) {
        entry = m_formatIndexes.insert(format, int(m_result.formats.size()));
        m_result.formats.push_back(format);
    }
    return *entry;
}

// A link's target is no index, so formats of links are looked up by their whole value.
int Reader::formatIndex(bool associated)
{
    // FormatKey has no field for the link, so without this branch two links with the same look
    // would share one format and one target.
    if (!m_state.link.isEmpty())
        return formatIndex(characterFormat(associated));
    const CharacterState &character = m_state.character;
    const bool bold
        = associated ? character.associatedBold.value_or(character.bold) : character.bold;
    const bool italic
        = associated ? character.associatedItalic.value_or(character.italic) : character.italic;
    // Whatever characterFormat reads, apart from the link, must also be in the key; otherwise
    // differing formats would get the same index.
    FormatKey key;
    key.font = effectiveFont(associated);
    key.color = character.color;
    key.background = character.background;
    key.halfPoints = associated ? character.associatedHalfPoints.value_or(character.halfPoints)
                                : character.halfPoints;
    // One bit each: bold and struck text gives 1 + 8 = 9.
    key.flags = quint8(bold | italic << 1 | character.hidden << 2 | character.strike << 3);
    key.vertical = character.vertical;
    key.underline = character.underline;
    key.underlineColor = character.underlineColor;
    key.capitals = character.capitals;
    key.spacingTwips = character.spacingTwips;
    key.scalePercent = character.scalePercent;
    key.language = character.language;
    key.eastAsianLanguage = character.eastAsianLanguage;
    key.languageNp = character.languageNp;
    key.characterStyle = m_state.characterStyle;
    auto known = m_formatsByKey.constFind(key);
    // Different keys may still meet in one index, as when two unlisted font numbers both resolve
    // to the default font: the inner look-up compares whole formats.
    if (known == m_formatsByKey.cend())
        known = m_formatsByKey.insert(key, formatIndex(characterFormat(associated)));
    return *known;
}

// A negative index means not looked up yet, so a stretch of text in one state pays for the look-up
// once.
int Reader::currentFormat()
{
    if (m_state.format < 0)
        m_state.format = formatIndex(associatedForAll());
    return m_state.format;
}

// Cached apart from currentFormat, so text that switches between the two in one state does not
// look up again at each change.
int Reader::rightToLeftFormat()
{
    if (m_state.rightToLeftFormat < 0)
        m_state.rightToLeftFormat = formatIndex(true);
    return m_state.rightToLeftFormat;
}

} // namespace rtf::reading
