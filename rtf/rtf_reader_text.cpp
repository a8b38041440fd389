#include "rtf/rtf_reader_state.h"

#include "rtf/code_page.h"
#include "rtf/insertion_in_parts.h"

#include <algorithm>
#include <cstring>

namespace rtf::reading {

namespace {

// Whether a character written as \u or \'hh may stand in the document's text as it is. Control
// characters (but the tab), line ends, paragraph separators and the marks QTextDocument keeps
// for tables and pictures would break the document's structure.
bool isTextCharacter(char16_t c)
{
    return (c >= 0x20 || c == u'\t') && c != QChar::ParagraphSeparator && c != cellStartMark
           && c != tableEndMark && c != imageMark;
}

bool isRightToLeft(char16_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF)
           || (c >= 0xFE70 && c <= 0xFEFF);
}

// Whether every byte is printable ASCII (0x20 to 0x7F), which most text is: eight bytes at a time.
bool isPrintableAscii(QByteArrayView bytes)
{
    constexpr quint64 ones = 0x0101010101010101u;
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    quint64 outside = 0;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        // A byte below 0x20 borrows and one from 0x80 up has its top bit: either sets a top bit.
        outside |= (word - 0x20 * ones) | word;
    }
    for (; i < size; ++i)
        outside |= (uchar(data[i]) - 0x20u) | uchar(data[i]);
    return (outside & 0x80 * ones) == 0;
}

} // namespace

void Reader::textWord(const ControlWord &word, const Token &token)
{
    switch (word.action) {
    case ControlAction::Character:
        characters(QStringView(&word.character, 1));
        break;
    case ControlAction::Unicode:
        // Values from -32768 to 65535 name a 16-bit unit; any other is no character, and the
        // fallback shows instead.
        if (token.parameter < -32768 || token.parameter > 65535)
            break;
        // The writer puts a NUL the document holds as \u0: it comes back, where other control
        // characters from escapes are noise.
        if (token.parameter == 0)
            characters(QStringView(u"\0", 1));
        else
            unicodeCharacter(char16_t(token.parameter & 0xFFFF));
        m_fallbackLeft = m_state.unicodeSkip;
        break;
    case ControlAction::Line:
        characters(u"\u2028");
        break;
    case ControlAction::Tab:
        characters(u"\t");
        break;
    case ControlAction::Binary:
        if (token.hasParameter) {
            const QByteArrayView bytes = m_tokenizer.takeBytes(token.parameter);
            if (m_state.destination == Destination::Picture)
                m_picture.binary(bytes);
        }
        break;
    case ControlAction::StarredDestination:
        m_starred = true;
        break;
    default:
        break;
    }
}

const CodePage &Reader::codePage()
{
    const int font = effectiveFont(associatedForAll());
    if (m_codePage && m_codePageFont == font)
        return *m_codePage;
    const bool kept = font >= 0 && font <= maxTableIndex;
    if (kept && size_t(font) < m_fontCodePages.size() && m_fontCodePages[size_t(font)]) {
        m_codePage = m_fontCodePages[size_t(font)];
    } else {
        const auto entry = m_fonts.constFind(font);
        const int number = entry != m_fonts.cend() && entry->codePage != 0 ? entry->codePage
                                                                           : m_documentCodePage;
        m_codePage = &CodePage::get(number);
        if (kept) {
            if (m_fontCodePages.size() <= size_t(font))
                m_fontCodePages.resize(size_t(font) + 1);
            m_fontCodePages[size_t(font)] = m_codePage;
        }
    }
    m_codePageFont = font;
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
    if (m_state.destination == Destination::Picture) {
        m_picture.hexText(bytes);
        return;
    }
    const bool printableAscii = isPrintableAscii(bytes);
    const auto isAscii = [](char c) {
        return uchar(c) < 0x80;
    };
    if (m_literalText == LiteralText::Utf8 && !printableAscii
        && !std::all_of(bytes.begin(), bytes.end(), isAscii)) {
        const QString decoded = QString::fromUtf8(bytes);
        for (const QChar c : decoded)
            unicodeCharacter(c.unicode());
        return;
    }
    // Line ends never reach here; other control characters are noise, but a tab is a tab.
    const auto visible = [](char c) {
        return uchar(c) >= 0x20 || c == '\t';
    };
    if (bytes.isEmpty() || (!printableAscii && std::none_of(bytes.begin(), bytes.end(), visible)))
        return;

    // Most of a file is text for the document: it is decoded straight into it.
    const bool toDocument = m_state.destination == Destination::Document;
    if (toDocument) {
        flushSurrogate();
        documentContent();
    } else {
        m_decoded.clear();
    }
    QString &out = toDocument ? m_result.text : m_decoded;
    const CodePage &page = codePage();
    const qsizetype start = out.size();
    // A symbol font moves even ASCII to its private use area.
    if (printableAscii && page.number() != CodePage::symbol) {
        if (!toDocument) {
            out.append(QLatin1StringView(bytes.data(), bytes.size()));
            characters(m_decoded);
            return;
        }
        // Text without a line end may be long: it goes in in slices, after each of which a part
        // may end.
        for (qsizetype at = 0; at < bytes.size(); at += PartCharacters) {
            const QByteArrayView slice
                = bytes.sliced(at, std::min(PartCharacters, bytes.size() - at));
            out.append(QLatin1StringView(slice.data(), slice.size()));
            documentTextAppended(slice.size());
        }
        return;
    }
    // A byte gives at most one UTF-16 unit; a double-byte pair at most two.
    out.resize(start + bytes.size());
    char16_t *write = reinterpret_cast<char16_t *>(out.data()) + start;
    const qsizetype size = bytes.size();
    const uchar ascii = page.number() == CodePage::symbol ? 0x20 : 0x80;
    for (qsizetype i = 0; i < size; ++i) {
        const uchar byte = uchar(bytes[i]);
        if (byte < ascii) {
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
            } else if (isTextCharacter(char16_t(codePoint))) {
                *write++ = char16_t(codePoint);
            }
        } else {
            *write++ = page.decode(byte);
        }
    }
    const qsizetype end = write - reinterpret_cast<const char16_t *>(out.constData());
    out.resize(end);
    if (!toDocument)
        characters(m_decoded);
    else if (end > start)
        documentTextAppended(end - start);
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
    case Destination::FontAlternative:
        // A semicolon ends a font table entry, so no name written back can hold one.
        m_fonts[m_state.character.font].alternative.append(text);
        m_fonts[m_state.character.font].alternative.remove(u';');
        tablesChanged();
        break;
    case Destination::ColorTable:
        colorTableText(text);
        break;
    case Destination::FieldInstruction:
        if (m_fieldInstruction.size() < maxFieldInstruction)
            m_fieldInstruction.append(text);
        break;
    case Destination::LevelText:
        if (m_levelText.size() < maxFieldInstruction)
            m_levelText.append(text);
        break;
    case Destination::Style:
        styleNameText(text);
        break;
    case Destination::InfoText:
        infoText(text);
        break;
    default:
        break;
    }
}

// Surrogate halves written as two \u join; a half on its own stays as it is, as the document that
// was written held it.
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
            characters(QStringView(&character, 1));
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
    const char16_t half = std::exchange(m_highSurrogate, 0);
    characters(QStringView(&half, 1));
}

void Reader::documentText(QStringView text)
{
    documentContent();
    m_result.text.append(text);
    documentTextAppended(text.size());
}

// Right-to-left characters among the text just appended take the associated properties. Their
// format is made only when there are any.
void Reader::documentTextAppended(qsizetype length)
{
    const int format = currentFormat();
    const qsizetype end = m_result.text.size();
    const QChar *text = m_result.text.constData();
    qsizetype position = end - length;
    const bool associated = m_state.character.associatedBold || m_state.character.associatedItalic
                            || m_state.character.associatedFont
                            || m_state.character.associatedHalfPoints;
    if (associated && !associatedForAll()) {
        while (position < end && !isRightToLeft(text[position].unicode()))
            ++position;
    } else {
        position = end;
    }
    if (position == end || rightToLeftFormat() == format) {
        extendRuns(length, format);
    } else {
        const int rightToLeft = rightToLeftFormat();
        extendRuns(position - (end - length), format);
        while (position < end) {
            const bool reversed = isRightToLeft(text[position].unicode());
            qsizetype next = position + 1;
            while (next < end && isRightToLeft(text[next].unicode()) == reversed)
                ++next;
            extendRuns(next - position, reversed ? rightToLeft : format);
            position = next;
        }
    }
    m_paragraphHasContent = true;
    recordParagraph();
    m_longParagraph = m_longParagraph || end - m_paragraphStart >= PartCharacters;
    if (m_longParagraph && m_part)
        givePartOfLongParagraph();
}

// Text or a picture is coming: the breaks before it are written, and the tables it stands in
// opened or closed.
void Reader::documentContent()
{
    // Most text goes on where the text before it went.
    const int depth = contentDepth();
    if (m_pendingBreak != PendingBreak::None || int(m_openTables.size()) != depth)
        enterTableDepth(depth);
    m_lastMarkStart = -1;
}

// The last characters of the text take the format.
void Reader::extendRuns(qsizetype length, int format)
{
    if (length == 0)
        return;
    if (!m_result.runs.empty() && m_result.runs.back().format == format)
        m_result.runs.back().length += length;
    else
        m_result.runs.push_back({length, format});
}

// Takes back the text from the position on, which the current paragraph holds.
void Reader::chopText(qsizetype from)
{
    qsizetype length = m_result.text.size() - from;
    m_result.text.chop(length);
    while (length > 0 && !m_result.runs.empty()) {
        TextRun &last = m_result.runs.back();
        const qsizetype taken = std::min(length, last.length);
        last.length -= taken;
        length -= taken;
        if (last.length == 0)
            m_result.runs.pop_back();
    }
}

} // namespace rtf::reading
