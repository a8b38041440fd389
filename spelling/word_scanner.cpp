/*
 * Walks forward through the text and hands out one word per call to next, which gathers a word and
 * then has inAddress look at the whole run of non-space characters around it. The position only
 * moves forward, so the scan ends with an empty optional once the text is used up.
 */
#include "spelling/word_scanner.h"

namespace spelling {

namespace {

bool isWordCharacter(QChar ch)
{
    return ch.isLetterOrNumber() || ch.isMark();
}

// Characters that join two parts of one word: "don't", "well-known".
bool isJoiner(QChar ch)
{
    return ch == u'\'' || ch == u'\u2019' || ch == u'-' || ch == u'\u2010' || ch == u'\u2011';
}

bool isSpace(QChar ch)
{
    return ch.isSpace() || ch == QChar::ObjectReplacementCharacter;
}

bool isAddress(QStringView chunk)
{
    if (chunk.contains(u"://"))
        return true;
    while (!chunk.isEmpty() && !chunk.front().isLetterOrNumber())
        chunk = chunk.mid(1);
    if (chunk.startsWith(u"www.", Qt::CaseInsensitive))
        return true;
    const qsizetype at = chunk.indexOf(u'@');
    return at > 0 && chunk.indexOf(u'.', at) > at + 1;
}

} // namespace

WordScanner::WordScanner(QStringView text, int from)
    : m_text(text)
    , m_position(std::clamp(from, 0, int(text.size())))
{}

bool WordScanner::inAddress(int start, int end)
{
    // Each run is measured once, so a long run without spaces costs no more than its length.
    if (start >= m_chunkEnd) {
        const int size = int(m_text.size());
        // Goes back to the start of the run, since scanning may have begun in the middle of an
        // address.
        int chunkStart = start;
        while (chunkStart > 0 && !isSpace(m_text[chunkStart - 1]))
            --chunkStart;
        m_chunkEnd = end;
        while (m_chunkEnd < size && !isSpace(m_text[m_chunkEnd]))
            ++m_chunkEnd;
        m_chunkIsAddress = isAddress(m_text.mid(chunkStart, m_chunkEnd - chunkStart));
    }
    return m_chunkIsAddress;
}

// For "don't 3rd" the first call gives start 0 and length 5, the second nothing, because of the
// digit. A joiner counts only before a letter or number, so "dogs'" ends before its apostrophe.
std::optional<WordSpan> WordScanner::next()
{
    const int size = int(m_text.size());
    while (m_position < size) {
        if (!m_text[m_position].isLetterOrNumber()) {
            ++m_position;
            continue;
        }
        const int start = m_position;
        bool hasDigit = false;
        while (m_position < size) {
            const QChar ch = m_text[m_position];
            if (isWordCharacter(ch)) {
                hasDigit = hasDigit || ch.isNumber();
                ++m_position;
            } else if (isJoiner(ch) && m_position + 1 < size
                       && m_text[m_position + 1].isLetterOrNumber()) {
                ++m_position;
            } else {
                break;
            }
        }
        if (inAddress(start, m_position)) {
            // Jumps over the rest of the address, or its later parts would come out as words.
            m_position = m_chunkEnd;
            continue;
        }
        if (!hasDigit)
            return WordSpan{start, m_position - start};
    }
    return std::nullopt;
}

} // namespace spelling
