#include "rtf/rtf_reader_state.h"

namespace rtf::reading {

namespace {

int halfPoints(const Token &token)
{
    return token.hasParameter && token.parameter > 0 ? token.parameter : defaultHalfPoints;
}

} // namespace

size_t qHash(const FormatKey &key, size_t seed)
{
    return qHashMulti(seed,
                      key.font,
                      key.color,
                      key.background,
                      key.halfPoints,
                      key.flags,
                      int(key.vertical),
                      key.characterStyle);
}

void Reader::characterWord(const ControlWord &word, const Token &token)
{
    const bool on = !token.hasParameter || token.parameter != 0;
    switch (word.action) {
    case ControlAction::Font:
        if (m_state.destination == Destination::FontTable) {
            m_fonts[token.parameter];
            tablesChanged();
        }
        m_state.font = token.parameter;
        break;
    case ControlAction::UnicodeSkip:
        m_state.unicodeSkip = token.hasParameter ? token.parameter : 1;
        return;
    case ControlAction::Bold:
        m_state.bold = on;
        break;
    case ControlAction::Italic:
        m_state.italic = on;
        break;
    case ControlAction::Underline:
        m_state.underline = on;
        break;
    case ControlAction::UnderlineNone:
        m_state.underline = false;
        break;
    case ControlAction::Strike:
        m_state.strike = on;
        break;
    case ControlAction::Superscript:
        m_state.vertical = on ? VerticalPosition::Superscript : VerticalPosition::Normal;
        break;
    case ControlAction::Subscript:
        m_state.vertical = on ? VerticalPosition::Subscript : VerticalPosition::Normal;
        break;
    case ControlAction::NoSuperSub:
        m_state.vertical = VerticalPosition::Normal;
        break;
    case ControlAction::RaisedBy:
        m_state.vertical = !token.hasParameter || token.parameter > 0
                               ? VerticalPosition::Superscript
                               : VerticalPosition::Normal;
        break;
    case ControlAction::LoweredBy:
        m_state.vertical = !token.hasParameter || token.parameter > 0 ? VerticalPosition::Subscript
                                                                      : VerticalPosition::Normal;
        break;
    case ControlAction::Highlight:
    case ControlAction::Shading:
        m_state.background = token.parameter;
        break;
    case ControlAction::RightToLeftText:
        m_state.rightToLeft = true;
        break;
    case ControlAction::LeftToRightText:
        m_state.rightToLeft = false;
        break;
    case ControlAction::Plain:
        m_state.bold = m_state.italic = m_state.underline = m_state.strike = false;
        m_state.vertical = VerticalPosition::Normal;
        m_state.font = -1;
        m_state.halfPoints = defaultHalfPoints;
        m_state.color = m_state.background = 0;
        m_state.doubleByte = m_state.rightToLeft = false;
        m_state.associatedBold = m_state.associatedItalic = std::nullopt;
        m_state.associatedFont = m_state.associatedHalfPoints = std::nullopt;
        m_state.characterStyle = -1;
        break;
    case ControlAction::FontSize:
        m_state.halfPoints = halfPoints(token);
        break;
    case ControlAction::Color:
        m_state.color = token.parameter;
        break;
    case ControlAction::AssociatedBold:
        m_state.associatedBold = on;
        break;
    case ControlAction::AssociatedItalic:
        m_state.associatedItalic = on;
        break;
    case ControlAction::AssociatedFont:
        m_state.associatedFont = token.parameter;
        break;
    case ControlAction::AssociatedFontSize:
        m_state.associatedHalfPoints = halfPoints(token);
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
    formatChanged();
}

int Reader::effectiveFont(bool associated) const
{
    const int font = associated && m_state.associatedFont ? *m_state.associatedFont : m_state.font;
    return font >= 0 ? font : m_defaultFont;
}

Font Reader::font(int font) const
{
    auto entry = m_fonts.constFind(font);
    if (entry == m_fonts.cend() && font != m_defaultFont)
        entry = m_fonts.constFind(m_defaultFont);
    if (entry == m_fonts.cend())
        return {};
    return {entry->name, entry->alternative, entry->family};
}

CharacterFormat Reader::characterFormat(bool associated) const
{
    CharacterFormat format;
    format.bold = associated ? m_state.associatedBold.value_or(m_state.bold) : m_state.bold;
    format.italic = associated ? m_state.associatedItalic.value_or(m_state.italic) : m_state.italic;
    format.underline = m_state.underline;
    format.strike = m_state.strike;
    format.vertical = m_state.vertical;
    format.font = font(effectiveFont(associated));
    format.pointSize = (associated ? m_state.associatedHalfPoints.value_or(m_state.halfPoints)
                                   : m_state.halfPoints)
                       / 2.0;
    if (m_state.color >= 0 && size_t(m_state.color) < m_colors.size())
        format.color = m_colors[size_t(m_state.color)];
    if (m_state.background > 0 && size_t(m_state.background) < m_colors.size())
        format.background = m_colors[size_t(m_state.background)];
    format.link = m_state.link;
    format.style = m_state.characterStyle;
    return format;
}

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
    if (!m_state.link.isEmpty())
        return formatIndex(characterFormat(associated));
    const bool bold = associated ? m_state.associatedBold.value_or(m_state.bold) : m_state.bold;
    const bool italic
        = associated ? m_state.associatedItalic.value_or(m_state.italic) : m_state.italic;
    FormatKey key;
    key.font = effectiveFont(associated);
    key.color = m_state.color;
    key.background = m_state.background;
    key.halfPoints = associated ? m_state.associatedHalfPoints.value_or(m_state.halfPoints)
                                : m_state.halfPoints;
    key.flags = quint8(bold | italic << 1 | m_state.underline << 2 | m_state.strike << 3);
    key.vertical = m_state.vertical;
    key.characterStyle = m_state.characterStyle;
    auto known = m_formatsByKey.constFind(key);
    if (known == m_formatsByKey.cend())
        known = m_formatsByKey.insert(key, formatIndex(characterFormat(associated)));
    return *known;
}

int Reader::currentFormat()
{
    if (m_state.format < 0)
        m_state.format = formatIndex(associatedForAll());
    return m_state.format;
}

int Reader::rightToLeftFormat()
{
    if (m_state.rightToLeftFormat < 0)
        m_state.rightToLeftFormat = formatIndex(true);
    return m_state.rightToLeftFormat;
}

} // namespace rtf::reading
