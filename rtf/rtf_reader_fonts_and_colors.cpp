/*
 * Reads the font and colour tables, and the words that choose the document's code page and default
 * font. fontsAndColorsWord turns control words into state and enters the table destinations,
 * fontTableText and colorTableText take the text in them, and the two finish methods settle what
 * only the end of a table can tell. Font words and names go to the entry that
 * m_state.character.font numbers, so that number must be set first. Code pages and formats are
 * cached from these tables, so a change here has to drop the caches that rest on it.
 */
#include "rtf/rtf_reader_state.h"

#include "rtf/code_page.h"

namespace rtf::reading {

namespace {

// Compares whole names without regard to case: "SYMBOL" matches, "Symbol Neu" does not. Spaces
// around a name would defeat it, so finishFontTable trims first.
bool isSymbolFont(const QString &name)
{
    static const QStringList names = {"Symbol",
                                      "Wingdings",
                                      "Wingdings 2",
                                      "Wingdings 3",
                                      "Webdings",
                                      "Marlett",
                                      "MT Extra",
                                      "ZapfDingbats"};
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

void Reader::fontsAndColorsWord(const ControlWord &word, const Token &token)
{
    switch (word.action) {
    case ControlAction::CharsetAnsi:
        m_documentCodePage = 1252;
        codePagesChanged();
        break;
    case ControlAction::CharsetMac:
        m_documentCodePage = 10000;
        codePagesChanged();
        break;
    case ControlAction::CharsetPc:
        m_documentCodePage = 437;
        codePagesChanged();
        break;
    case ControlAction::CharsetPca:
        m_documentCodePage = 850;
        codePagesChanged();
        break;
    case ControlAction::AnsiCodePage:
        // Stores the number of the code page that the look-up returned, not the parameter as the
        // file states it.
        m_documentCodePage = CodePage::get(token.parameter).number();
        codePagesChanged();
        break;
    case ControlAction::DefaultFont:
        // Text without a font of its own uses this one, so its code page, the formats found by key
        // and the state's format indexes all go stale together.
        m_defaultFont = token.parameter;
        codePagesChanged();
        tablesChanged();
        formatChanged();
        break;
    case ControlAction::FontCharset:
        if (m_state.destination == Destination::FontTable) {
            // The look-up makes the entry if the number is new, so a font's words may come before
            // its name.
            FontEntry &entry = m_fonts[m_state.character.font];
            tablesChanged();
            entry.codePage = CodePage::ofCharset(token.parameter);
            // Only noted here, since the name that decides with it may not have been read yet;
            // finishFontTable looks at both.
            entry.symbolCharset = token.parameter == 2;
            codePagesChanged();
        }
        break;
    case ControlAction::FontFamily:
        if (m_state.destination == Destination::FontTable) {
            m_fonts[m_state.character.font].family = FontFamily(word.character);
            tablesChanged();
        }
        break;
    case ControlAction::FontCodePage:
        // A parameter of 0 leaves the code page that the charset word gave.
        if (m_state.destination == Destination::FontTable && token.parameter != 0) {
            m_fonts[m_state.character.font].codePage = CodePage::get(token.parameter).number();
            tablesChanged();
            codePagesChanged();
        }
        break;
    case ControlAction::Red:
    case ControlAction::Green:
    case ControlAction::Blue:
        if (m_state.destination == Destination::ColorTable) {
            (word.action == ControlAction::Red     ? m_red
             : word.action == ControlAction::Green ? m_green
                                                   : m_blue)
                = token.parameter;
            // Set even for a component of 0, which keeps a stated black apart from an entry
            // without components.
            m_colorHasValue = true;
        }
        break;
    case ControlAction::FontTable:
        enterDestination(Destination::FontTable);
        break;
    case ControlAction::FontAlternative:
        // Outside the font table there is nothing to enter, and the group is skipped.
        enterDestination(m_state.destination == Destination::FontTable
                             ? std::optional(Destination::FontAlternative)
                             : std::nullopt);
        break;
    case ControlAction::ColorTable:
        m_colorHasValue = false;
        enterDestination(Destination::ColorTable);
        break;
    default:
        break;
    }
}

// Font names end at a semicolon; a font in braces of its own may leave it out.
void Reader::fontTableText(QStringView text)
{
    // The name may come in pieces, so whether it is complete is kept in the entry: "Ari" and then
    // "al;x" give "Arial".
    FontEntry &entry = m_fonts[m_state.character.font];
    tablesChanged();
    for (const QChar c : text) {
        if (c == u';')
            entry.complete = true;
        else if (!entry.complete)
            entry.name.append(c);
    }
}

void Reader::finishFontTable()
{
    for (FontEntry &entry : m_fonts) {
        entry.name = entry.name.trimmed();
        entry.alternative = entry.alternative.trimmed();
        // Both the charset and the name must say symbol; otherwise the entry keeps the code page
        // it has.
        if (entry.symbolCharset && isSymbolFont(entry.name))
            entry.codePage = CodePage::symbol;
    }
    codePagesChanged();
    tablesChanged();
    formatChanged();
}

// Each semicolon ends an entry; an entry without components is the automatic colour.
void Reader::colorTableText(QStringView text)
{
    for (const QChar c : text) {
        if (c != u';')
            continue;
        // The place in m_colors is the colour's index: an empty entry and then one with red 255
        // give no colour at 0 and pure red at 1.
        m_colors.push_back(m_colorHasValue ? std::optional(qRgb(m_red, m_green, m_blue))
                                           : std::nullopt);
        tablesChanged();
        // A component that the next entry leaves out counts as 0, not as the value of the entry
        // before.
        m_red = m_green = m_blue = 0;
        m_colorHasValue = false;
    }
}

void Reader::finishColorTable()
{
    // A last colour may go without its semicolon.
    if (m_colorHasValue)
        colorTableText(u";");
}

} // namespace rtf::reading
