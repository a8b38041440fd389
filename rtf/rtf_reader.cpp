#include "rtf/rtf_reader.h"

#include "rtf/code_page.h"
#include "rtf/rtf_control_words.h"
#include "rtf/rtf_tokenizer.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace rtf {

namespace {

// Deeper groups share the deepest kept state, so hostile nesting costs no memory.
constexpr qsizetype maxKeptGroups = 4096;
constexpr int defaultHalfPoints = 24;
constexpr int maxHalfPoints = 3276;
constexpr char16_t replacementCharacter = 0xFFFD;

enum class Destination : quint8 {
    Document,
    Hidden, // text is dropped, but groups inside may lead back to the document
    FontTable,
    ColorTable,
};

struct GroupState
{
    Destination destination = Destination::Document;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    int font = -1; // -1: the default font
    int halfPoints = defaultHalfPoints;
    int color = 0;
    // After \dbch, text takes the associated properties (\ab \ai \af \afs) where they are set:
    // LibreOffice writes the formatting of East Asian text there.
    bool doubleByte = false;
    std::optional<bool> associatedBold;
    std::optional<bool> associatedItalic;
    std::optional<int> associatedFont;
    std::optional<int> associatedHalfPoints;
    int unicodeSkip = 1;
    int format = -1; // index of these character properties in RichText::formats, once known
};

struct FontEntry
{
    QString name;
    int codePage = 0; // 0: the document's
    bool complete = false;
};

enum class PendingBreak { None, Cell, Paragraph };

int halfPoints(const Token &token)
{
    return token.hasParameter && token.parameter > 0 ? std::min(token.parameter, maxHalfPoints)
                                                     : defaultHalfPoints;
}

// Whether a character written as \u or \'hh may stand in the document's text as it is. Line
// ends, paragraph separators and the frame markers of QTextDocument would break the document's
// structure, and a NUL is never text.
bool isTextCharacter(char16_t c)
{
    return c != 0 && c != u'\n' && c != u'\r' && c != QChar::ParagraphSeparator && c != 0xFDD0
           && c != 0xFDD1;
}

class Reader
{
public:
    Reader(QByteArrayView data, LiteralText literalText)
        : m_tokenizer(data)
        , m_literalText(literalText)
    {}

    RichText read();

private:
    void groupStart();
    void groupEnd();
    void skipToken(const Token &token);
    void fallbackToken(const Token &token);
    void controlWord(const ControlWord &word, const Token &token);
    void characterProperty(const ControlWord &word, const Token &token);
    void destination(ControlAction action);
    void hexByte(uchar byte);
    void textBytes(QByteArrayView bytes);

    void characters(QStringView characters);
    void unicodeCharacter(char16_t character);
    void fontTableText(QStringView characters);
    void colorTableText(QStringView characters);
    void documentText(QStringView characters);
    void documentTextAppended(qsizetype length);
    void appendText(QStringView characters);
    void extendRuns(qsizetype length);
    void flushPendingBreak();
    void flushSurrogate();
    void paragraphBreak();
    void sectionBreak();
    void cellBreak();
    void rowBreak();

    int effectiveFont() const;
    const CodePage &codePage();
    int currentFormat();
    QString fontName(int font) const;
    void finishFontTable();

    Tokenizer m_tokenizer;
    LiteralText m_literalText = LiteralText::CodePage;

    GroupState m_state;
    std::vector<GroupState> m_savedStates;
    qsizetype m_sharedGroups = 0; // groups nested beyond maxKeptGroups
    qsizetype m_skipDepth = -1;   // >= 0 while an unread destination is skipped
    int m_fallbackLeft = 0;       // characters of a \u fallback still to skip
    bool m_starred = false;
    bool m_finished = false;

    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    std::vector<std::optional<QRgb>> m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colorHasValue = false;

    RichText m_result;
    QHash<CharacterFormat, int> m_formatIndexes;
    PendingBreak m_pendingBreak = PendingBreak::None;
    bool m_paragraphHasContent = false;
    char16_t m_highSurrogate = 0;
    QString m_decoded;

    const CodePage *m_codePage = nullptr;
    int m_codePageFont = std::numeric_limits<int>::min();
};

RichText Reader::read()
{
    m_result.paragraphs = {ParagraphAlignment::Left};
    // Markup takes room too: the text is mostly well under half the bytes.
    m_result.text.reserve(m_tokenizer.size() / 2);
    while (!m_finished) {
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
            if (!word
                || (word->action != ControlAction::TextDestination
                    && word->action != ControlAction::FieldDestination)) {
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
                                                              : QByteArrayView(&token.symbol, 1)))
                controlWord(*word, token);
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
    flushSurrogate();
    if (m_state.destination == Destination::FontTable)
        finishFontTable();
    m_result.defaultFont = fontName(m_defaultFont);
    return std::move(m_result);
}

void Reader::groupStart()
{
    if (m_savedStates.size() < maxKeptGroups)
        m_savedStates.push_back(m_state);
    else
        ++m_sharedGroups;
}

void Reader::groupEnd()
{
    if (m_sharedGroups > 0) {
        --m_sharedGroups;
        return;
    }
    if (m_savedStates.empty()) {
        m_finished = true;
        return;
    }
    if (m_state.destination != m_savedStates.back().destination) {
        if (m_state.destination == Destination::FontTable)
            finishFontTable();
        // A last colour may go without its semicolon.
        if (m_state.destination == Destination::ColorTable && m_colorHasValue)
            colorTableText(u";");
    }
    m_state = m_savedStates.back();
    m_savedStates.pop_back();
    // The group that {\rtf opened is closed: what follows is not part of the document.
    m_finished = m_savedStates.empty();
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
        if (m_skipDepth-- == 0)
            groupEnd();
        break;
    case TokenKind::ControlWord:
        if (token.hasParameter && token.text == "bin")
            m_tokenizer.skipBytes(token.parameter);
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
            m_tokenizer.skipBytes(token.parameter);
        --m_fallbackLeft;
        break;
    default:
        --m_fallbackLeft;
        break;
    }
}

void Reader::controlWord(const ControlWord &word, const Token &token)
{
    const bool inDocument = m_state.destination == Destination::Document;
    switch (word.action) {
    case ControlAction::Bold:
    case ControlAction::Italic:
    case ControlAction::Underline:
    case ControlAction::UnderlineNone:
    case ControlAction::Plain:
    case ControlAction::FontSize:
    case ControlAction::Color:
    case ControlAction::AssociatedBold:
    case ControlAction::AssociatedItalic:
    case ControlAction::AssociatedFont:
    case ControlAction::AssociatedFontSize:
    case ControlAction::SingleByteText:
    case ControlAction::DoubleByteText:
        characterProperty(word, token);
        break;
    case ControlAction::Font:
        if (m_state.destination == Destination::FontTable)
            m_fonts[token.parameter];
        m_state.font = token.parameter;
        m_state.format = -1;
        break;
    case ControlAction::UnicodeSkip:
        m_state.unicodeSkip = token.hasParameter ? std::max(token.parameter, 0) : 1;
        break;
    case ControlAction::ParagraphDefault:
        m_state.alignment = ParagraphAlignment::Left;
        break;
    case ControlAction::AlignLeft:
        m_state.alignment = ParagraphAlignment::Left;
        break;
    case ControlAction::AlignRight:
        m_state.alignment = ParagraphAlignment::Right;
        break;
    case ControlAction::AlignCenter:
        m_state.alignment = ParagraphAlignment::Center;
        break;
    case ControlAction::AlignJustify:
        m_state.alignment = ParagraphAlignment::Justify;
        break;
    case ControlAction::Character:
        characters(QStringView(&word.character, 1));
        break;
    case ControlAction::Unicode:
        // Values from -32768 to 65535 name the same 16-bit unit; so do larger ones, wrapped.
        unicodeCharacter(char16_t(token.parameter & 0xFFFF));
        m_fallbackLeft = m_state.unicodeSkip;
        break;
    case ControlAction::Paragraph:
        if (inDocument)
            paragraphBreak();
        break;
    case ControlAction::SectionBreak:
        if (inDocument)
            sectionBreak();
        break;
    case ControlAction::Line:
        characters(u"\u2028");
        break;
    case ControlAction::Tab:
        characters(u"\t");
        break;
    case ControlAction::Cell:
        if (inDocument)
            cellBreak();
        break;
    case ControlAction::Row:
        if (inDocument)
            rowBreak();
        break;
    case ControlAction::Binary:
        if (token.hasParameter)
            m_tokenizer.skipBytes(token.parameter);
        break;
    case ControlAction::StarredDestination:
        m_starred = true;
        break;
    case ControlAction::CharsetAnsi:
        m_documentCodePage = 1252;
        m_codePage = nullptr;
        break;
    case ControlAction::CharsetMac:
        m_documentCodePage = 10000;
        m_codePage = nullptr;
        break;
    case ControlAction::CharsetPc:
        m_documentCodePage = 437;
        m_codePage = nullptr;
        break;
    case ControlAction::CharsetPca:
        m_documentCodePage = 850;
        m_codePage = nullptr;
        break;
    case ControlAction::AnsiCodePage:
        m_documentCodePage = CodePage::get(token.parameter).number();
        m_codePage = nullptr;
        break;
    case ControlAction::DefaultFont:
        m_defaultFont = token.parameter;
        m_codePage = nullptr;
        m_state.format = -1;
        break;
    case ControlAction::FontCharset:
        if (m_state.destination == Destination::FontTable) {
            m_fonts[m_state.font].codePage = CodePage::ofCharset(token.parameter);
            m_codePage = nullptr;
        }
        break;
    case ControlAction::FontCodePage:
        if (m_state.destination == Destination::FontTable && token.parameter != 0) {
            m_fonts[m_state.font].codePage = CodePage::get(token.parameter).number();
            m_codePage = nullptr;
        }
        break;
    case ControlAction::Red:
    case ControlAction::Green:
    case ControlAction::Blue:
        if (m_state.destination == Destination::ColorTable) {
            const int value = std::clamp(token.parameter, 0, 255);
            (word.action == ControlAction::Red     ? m_red
             : word.action == ControlAction::Green ? m_green
                                                   : m_blue)
                = value;
            m_colorHasValue = true;
        }
        break;
    case ControlAction::FontTable:
    case ControlAction::ColorTable:
    case ControlAction::SkippedDestination:
    case ControlAction::FieldDestination:
    case ControlAction::TextDestination:
        destination(word.action);
        break;
    }
}

void Reader::characterProperty(const ControlWord &word, const Token &token)
{
    const bool on = !token.hasParameter || token.parameter != 0;
    switch (word.action) {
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
    case ControlAction::Plain:
        m_state.bold = m_state.italic = m_state.underline = false;
        m_state.font = -1;
        m_state.halfPoints = defaultHalfPoints;
        m_state.color = 0;
        m_state.doubleByte = false;
        m_state.associatedBold = m_state.associatedItalic = std::nullopt;
        m_state.associatedFont = m_state.associatedHalfPoints = std::nullopt;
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
    m_state.format = -1;
}

void Reader::destination(ControlAction action)
{
    const bool fromText = m_state.destination == Destination::Document
                          || m_state.destination == Destination::Hidden;
    switch (action) {
    case ControlAction::FontTable:
        m_state.destination = Destination::FontTable;
        break;
    case ControlAction::ColorTable:
        m_state.destination = Destination::ColorTable;
        m_colorHasValue = false;
        break;
    case ControlAction::FieldDestination:
        if (fromText)
            m_state.destination = Destination::Hidden;
        else
            m_skipDepth = 0;
        break;
    case ControlAction::TextDestination:
        if (fromText)
            m_state.destination = Destination::Document;
        else
            m_skipDepth = 0;
        break;
    default:
        m_skipDepth = 0;
        break;
    }
}

int Reader::effectiveFont() const
{
    const int font
        = m_state.doubleByte && m_state.associatedFont ? *m_state.associatedFont : m_state.font;
    return font >= 0 ? font : m_defaultFont;
}

const CodePage &Reader::codePage()
{
    const int font = effectiveFont();
    if (!m_codePage || m_codePageFont != font) {
        const auto entry = m_fonts.constFind(font);
        const int number = entry != m_fonts.cend() && entry->codePage != 0 ? entry->codePage
                                                                           : m_documentCodePage;
        m_codePage = &CodePage::get(number);
        m_codePageFont = font;
    }
    return *m_codePage;
}

void Reader::hexByte(uchar byte)
{
    const CodePage &page = codePage();
    if (page.isLeadByte(byte)) {
        uchar trail = 0;
        const char32_t codePoint
            = m_tokenizer.takeTrailByte(&trail) ? page.decode(byte, trail) : replacementCharacter;
        const char32_t units[] = {codePoint};
        characters(QString::fromUcs4(units, 1));
        return;
    }
    unicodeCharacter(page.decode(byte));
}

void Reader::textBytes(QByteArrayView bytes)
{
    const auto ascii = [](char c) {
        return uchar(c) < 0x80;
    };
    if (m_literalText == LiteralText::Utf8 && !std::all_of(bytes.begin(), bytes.end(), ascii)) {
        const QString decoded = QString::fromUtf8(bytes);
        for (const QChar c : decoded) {
            if (c.unicode() >= 0x20 || c == u'\t')
                unicodeCharacter(c.unicode());
        }
        return;
    }
    // Line ends never reach here; other control characters are noise, but a tab is a tab.
    const auto visible = [](char c) {
        return uchar(c) >= 0x20 || c == '\t';
    };
    if (std::none_of(bytes.begin(), bytes.end(), visible))
        return;

    // Most of a file is text for the document: it is decoded straight into it.
    const bool toDocument = m_state.destination == Destination::Document;
    if (toDocument) {
        flushSurrogate();
        flushPendingBreak();
    } else {
        m_decoded.clear();
    }
    QString &out = toDocument ? m_result.text : m_decoded;
    const CodePage &page = codePage();
    const qsizetype start = out.size();
    // A byte gives at most one UTF-16 unit; a double-byte pair at most two.
    out.resize(start + bytes.size());
    char16_t *write = reinterpret_cast<char16_t *>(out.data()) + start;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const uchar byte = uchar(bytes[i]);
        if (byte < 0x80) {
            if (visible(char(byte)))
                *write++ = byte;
        } else if (page.isLeadByte(byte)) {
            uchar trail = 0;
            bool paired = false;
            if (i + 1 < size) {
                trail = uchar(bytes[i + 1]);
                // A byte below 0x40 is never a trail byte: it stays a character of its own.
                paired = trail >= 0x40;
                i += paired ? 1 : 0;
            } else {
                paired = m_tokenizer.takeTrailByte(&trail);
            }
            const char32_t codePoint = paired ? page.decode(byte, trail) : replacementCharacter;
            if (QChar::requiresSurrogates(codePoint)) {
                *write++ = QChar::highSurrogate(codePoint);
                *write++ = QChar::lowSurrogate(codePoint);
            } else {
                *write++ = char16_t(codePoint);
            }
        } else {
            *write++ = page.decode(byte);
        }
    }
    const qsizetype end = write - reinterpret_cast<const char16_t *>(out.constData());
    out.resize(end);
    if (toDocument)
        documentTextAppended(end - start);
    else
        characters(m_decoded);
}

void Reader::characters(QStringView text)
{
    if (text.isEmpty())
        return;
    flushSurrogate();
    switch (m_state.destination) {
    case Destination::Document:
        documentText(text);
        break;
    case Destination::FontTable:
        fontTableText(text);
        break;
    case Destination::ColorTable:
        colorTableText(text);
        break;
    case Destination::Hidden:
        break;
    }
}

// Surrogate halves written as two \u join; a half on its own becomes U+FFFD.
void Reader::unicodeCharacter(char16_t character)
{
    if (!isTextCharacter(character)) {
        if (character == QChar::ParagraphSeparator && m_state.destination == Destination::Document)
            paragraphBreak();
        return;
    }
    if (QChar::isHighSurrogate(character)) {
        flushSurrogate();
        m_highSurrogate = character;
        return;
    }
    if (QChar::isLowSurrogate(character)) {
        if (m_highSurrogate == 0) {
            characters(QStringView(&replacementCharacter, 1));
            return;
        }
        const char16_t pair[] = {m_highSurrogate, character};
        m_highSurrogate = 0;
        characters(QStringView(pair, 2));
        return;
    }
    characters(QStringView(&character, 1));
}

void Reader::flushSurrogate()
{
    if (m_highSurrogate == 0)
        return;
    m_highSurrogate = 0;
    characters(QStringView(&replacementCharacter, 1));
}

// Font names end at a semicolon; a font in braces of its own may leave it out.
void Reader::fontTableText(QStringView text)
{
    FontEntry &entry = m_fonts[m_state.font];
    for (const QChar c : text) {
        if (c == u';')
            entry.complete = true;
        else if (!entry.complete)
            entry.name.append(c);
    }
}

void Reader::finishFontTable()
{
    for (FontEntry &entry : m_fonts)
        entry.name = entry.name.trimmed();
    m_codePage = nullptr;
}

// Each semicolon ends an entry; an entry without components is the automatic colour.
void Reader::colorTableText(QStringView text)
{
    for (const QChar c : text) {
        if (c != u';')
            continue;
        m_colors.push_back(m_colorHasValue ? std::optional(qRgb(m_red, m_green, m_blue))
                                           : std::nullopt);
        m_red = m_green = m_blue = 0;
        m_colorHasValue = false;
    }
}

QString Reader::fontName(int font) const
{
    auto entry = m_fonts.constFind(font);
    if (entry == m_fonts.cend() && font != m_defaultFont)
        entry = m_fonts.constFind(m_defaultFont);
    return entry != m_fonts.cend() ? entry->name : QString();
}

int Reader::currentFormat()
{
    if (m_state.format >= 0)
        return m_state.format;
    const bool associated = m_state.doubleByte;
    CharacterFormat format;
    format.bold = associated ? m_state.associatedBold.value_or(m_state.bold) : m_state.bold;
    format.italic = associated ? m_state.associatedItalic.value_or(m_state.italic) : m_state.italic;
    format.underline = m_state.underline;
    format.font = fontName(effectiveFont());
    format.pointSize = (associated ? m_state.associatedHalfPoints.value_or(m_state.halfPoints)
                                   : m_state.halfPoints)
                       / 2.0;
    if (m_state.color >= 0 && size_t(m_state.color) < m_colors.size())
        format.color = m_colors[size_t(m_state.color)];
    auto entry = m_formatIndexes.constFind(format);
    if (entry == m_formatIndexes.cend()) {
        entry = m_formatIndexes.insert(format, int(m_result.formats.size()));
        m_result.formats.push_back(format);
    }
    m_state.format = *entry;
    return m_state.format;
}

void Reader::documentText(QStringView text)
{
    flushPendingBreak();
    m_result.text.append(text);
    documentTextAppended(text.size());
}

void Reader::documentTextAppended(qsizetype length)
{
    extendRuns(length);
    m_paragraphHasContent = true;
    m_result.paragraphs.back() = m_state.alignment;
}

void Reader::appendText(QStringView text)
{
    m_result.text.append(text);
    extendRuns(text.size());
}

// The last characters of the text take the current format.
void Reader::extendRuns(qsizetype length)
{
    const int format = currentFormat();
    if (!m_result.runs.empty() && m_result.runs.back().format == format)
        m_result.runs.back().length += length;
    else
        m_result.runs.push_back({length, format});
}

// Breaks are written when text follows them, so the break after the last paragraph, which
// every writer ends its file with, adds no empty paragraph, and the paragraph break that ends a
// table cell gives way to the cell's tab.
void Reader::flushPendingBreak()
{
    switch (m_pendingBreak) {
    case PendingBreak::None:
        return;
    case PendingBreak::Cell:
        appendText(u"\t");
        break;
    case PendingBreak::Paragraph:
        appendText(u"\u2029");
        m_result.paragraphs.push_back(m_state.alignment);
        m_paragraphHasContent = false;
        break;
    }
    m_pendingBreak = PendingBreak::None;
}

void Reader::paragraphBreak()
{
    flushSurrogate();
    flushPendingBreak();
    // The paragraph takes the properties in force at its end.
    m_result.paragraphs.back() = m_state.alignment;
    m_pendingBreak = PendingBreak::Paragraph;
}

// A page or section break ends the paragraph, but at the start of one it adds no empty
// paragraph: the break falls before it.
void Reader::sectionBreak()
{
    if (m_pendingBreak == PendingBreak::Paragraph || !m_paragraphHasContent)
        return;
    paragraphBreak();
}

void Reader::cellBreak()
{
    flushSurrogate();
    if (m_pendingBreak == PendingBreak::Cell)
        flushPendingBreak();
    m_pendingBreak = PendingBreak::Cell;
    m_paragraphHasContent = true;
}

void Reader::rowBreak()
{
    flushSurrogate();
    m_result.paragraphs.back() = m_state.alignment;
    m_pendingBreak = PendingBreak::Paragraph;
}

} // namespace

bool isRtf(QByteArrayView data)
{
    return data.startsWith("{\\rtf");
}

RichText readRtf(QByteArrayView data, LiteralText literalText)
{
    return Reader(data, literalText).read();
}

} // namespace rtf
