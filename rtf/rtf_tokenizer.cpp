/*
 * Cuts a run of RTF bytes into tokens on demand, moving one position forward through a view it
 * does not own. next() skips line ends, then decides by a single byte: a brace is a token in
 * itself, a backslash leads to controlSequence(), and anything else starts text that runs as far
 * as textEnd() finds. Token texts are views into the same bytes, so those must outlive the tokens.
 * takeTrailByte() and takeBytes() move the same position, so a caller must use them straight after
 * the token they belong to, before next() reads those bytes as something else.
 */
#include "rtf/rtf_tokenizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace rtf {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Indexed through uchar, as a plain char may be signed and a byte from 0x80 up would then give a
// negative index.
constexpr std::array<bool, 256> textEnds = [] {
    std::array<bool, 256> ends{};
    for (const char c : {'\\', '{', '}', '\r', '\n'})
        ends[uchar(c)] = true;
    return ends;
}();

// Looked up rather than compared five times: most bytes of a file are text.
bool endsText(char c)
{
    return textEnds[uchar(c)];
}

// Where the text from the position on ends: at the first brace, backslash or line end, or at the
// end. Text runs are long: sixteen bytes are looked at at once where the processor can.
qsizetype textEnd(const char *data, qsizetype position, qsizetype size)
{
#ifdef __SSE2__
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    // Only whole blocks are loaded, so nothing past size is read; the loop below handles the last
    // bytes, fewer than sixteen.
    for (; position + 16 <= size; position += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + position));
        const __m128i ends = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, backslash),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, close))),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, carriageReturn), _mm_cmpeq_epi8(bytes, lineFeed)));
        // Bit n of the mask stands for byte n, so the lowest set bit is the first end: a brace at
        // byte 5 gives 0x20, and position + 5 is returned.
        if (const int found = _mm_movemask_epi8(ends))
            return position + std::countr_zero(unsigned(found));
    }
#endif
    while (position < size && !endsText(data[position]))
        ++position;
    return position;
}

} // namespace

Token Tokenizer::next()
{
    const qsizetype size = m_data.size();
    const char *data = m_data.data();
    while (m_position < size && (data[m_position] == '\r' || data[m_position] == '\n'))
        ++m_position;
    Token token;
    // The token is still of kind End here, and further calls give End again.
    if (m_position >= size)
        return token;
    switch (data[m_position]) {
    case '{':
        ++m_position;
        token.kind = TokenKind::GroupStart;
        return token;
    case '}':
        ++m_position;
        token.kind = TokenKind::GroupEnd;
        return token;
    case '\\':
        return controlSequence();
    default:
        break;
    }
    // The byte here ends no text, so the run holds at least one byte and each call moves forward.
    const qsizetype start = m_position;
    m_position = textEnd(data, m_position, size);
    token.kind = TokenKind::Text;
    token.text = m_data.sliced(start, m_position - start);
    return token;
}

Token Tokenizer::controlSequence()
{
    const qsizetype size = m_data.size();
    const char *data = m_data.data();
    Token token;
    ++m_position; // the backslash
    if (m_position >= size)
        return token;

    const char first = data[m_position];
    if (!isLetter(first)) {
        ++m_position;
        // Without a hex digit only the quote has been taken, and the sequence goes on below as a
        // control symbol.
        if (first == '\'' && hexByte(&token.byte)) {
            token.kind = TokenKind::HexByte;
            return token;
        }
        token.kind = TokenKind::ControlSymbol;
        // A backslash before a line end stands for \par.
        token.symbol = first == '\r' ? '\n' : first;
        // A CR LF pair after the backslash counts as one line end.
        if (first == '\r' && m_position < size && data[m_position] == '\n')
            ++m_position;
        return token;
    }

    const qsizetype nameStart = m_position;
    while (m_position < size && isLetter(data[m_position]))
        ++m_position;
    // The position is already past all the letters, so those cut from a long name are dropped and
    // do not turn up as text.
    token.kind = TokenKind::ControlWord;
    token.text
        = m_data.sliced(nameStart, std::min<qsizetype>(m_position - nameStart, maxNameLength));

    bool negative = false;
    // A hyphen without a digit after it stays in the data and becomes text.
    if (m_position + 1 < size && data[m_position] == '-' && isDigit(data[m_position + 1])) {
        negative = true;
        ++m_position;
    }
    if (m_position < size && isDigit(data[m_position])) {
        qint64 value = 0;
        int digits = 0;
        while (m_position < size && isDigit(data[m_position])) {
            // Digits past the limit are taken but not counted in. Ten digits fit a qint64, and the
            // clamp below turns 9999999999 into 2147483647.
            if (digits < maxParameterDigits)
                value = value * 10 + (data[m_position] - '0');
            ++digits;
            ++m_position;
        }
        if (negative)
            value = -value;
        token.hasParameter = true;
        token.parameter = int(std::clamp<qint64>(
            value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    // One space only delimits the word and is dropped; a second one is text.
    if (m_position < size && data[m_position] == ' ')
        ++m_position;
    return token;
}

// Reads the one or two hex digits of \'hh; without any, the sequence stands for nothing.
bool Tokenizer::hexByte(uchar *byte)
{
    int value = 0;
    int digits = 0;
    while (digits < 2 && m_position < m_data.size() && hexValue(m_data[m_position]) >= 0) {
        value = value * 16 + hexValue(m_data[m_position]);
        ++m_position;
        ++digits;
    }
    *byte = uchar(value);
    return digits > 0;
}

bool Tokenizer::takeTrailByte(uchar *byte)
{
    if (m_position >= m_data.size())
        return false;
    if (m_data.sliced(m_position).startsWith("\\'")) {
        const qsizetype start = m_position;
        m_position += 2;
        if (hexByte(byte))
            return true;
        // Back at the backslash, which endsText() refuses below, so nothing is taken.
        m_position = start;
    }
    const uchar c = uchar(m_data[m_position]);
    // No code page has a trail byte below 0x40.
    if (c < 0x40 || endsText(char(c)))
        return false;
    *byte = c;
    ++m_position;
    return true;
}

QByteArrayView Tokenizer::takeBytes(qint64 count)
{
    // A negative count takes nothing, and 8 with 5 bytes left takes 5; clamping comes before the
    // narrowing to qsizetype.
    const qsizetype length = qsizetype(std::clamp<qint64>(count, 0, m_data.size() - m_position));
    const QByteArrayView bytes = m_data.sliced(m_position, length);
    m_position += length;
    return bytes;
}

} // namespace rtf
