/*
 * Finds matches in a text that arrives in pieces. The searches share one sliding buffer and speak
 * in source offsets: m_origin is the offset of its first character, holdFrom places it, and
 * readMore lengthens it and may drop its front. An index into the buffer is therefore good only
 * until the next read. With whole word, the characters on both sides of a candidate are tested
 * too, and the one before the search start may be supplied instead of read.
 */
#include "text_services/forward_search.h"

#include "text_services/text_source.h"

#include <QStringView>

#include <algorithm>
#include <utility>

namespace text_services {

namespace {

// A word boundary needs up to two UTF-16 units on either side: a surrogate pair is one character.
constexpr int ContextUnits = 2;

// Needs end to be at least 1. Half a surrogate pair on its own comes back as its bare unit value.
char32_t codePointBefore(QStringView text, qsizetype end)
{
    const QChar last = text.at(end - 1);
    if (last.isLowSurrogate() && end >= 2 && text.at(end - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(end - 2), last);
    return last.unicode();
}

char32_t codePointAt(QStringView text, qsizetype index)
{
    const QChar first = text.at(index);
    if (first.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(first, text.at(index + 1));
    return first.unicode();
}

} // namespace

ForwardSearch::ForwardSearch(const TextSource &source, SearchPattern pattern)
    : m_source(source)
    , m_pattern(std::move(pattern))
    , m_matcher(m_pattern.needle(), m_pattern.caseSensitivity())
{}

std::optional<int> ForwardSearch::find(int from)
{
    return find(from, m_pattern.wholeWord() && wordCharacterBefore(from));
}

std::optional<int> ForwardSearch::find(int from, bool wordBefore)
{
    if (m_pattern.isEmpty())
        return std::nullopt;
    const int length = m_pattern.length();
    holdFrom(std::max(0, from - ContextUnits));
    int candidate = from;
    for (;;) {
        const qsizetype at = m_matcher.indexIn(m_buffer, candidate - m_origin);
        if (at < 0) {
            // A match may begin in the buffer's last characters and go on in the next piece.
            candidate = std::max(candidate, bufferEnd() - length + 1);
            // With offsets 0 to 9 in the buffer and a needle of four, candidate becomes 7 and the
            // text from 5 on is kept: three units for a split match, two for the character before
            // it.
            if (!readMore(std::max(m_origin, candidate - ContextUnits)))
                return std::nullopt;
            continue;
        }
        const int start = m_origin + int(at);
        if (!m_pattern.wholeWord() || isWholeWord(start, from, wordBefore))
            return start;
        // One step, not a whole needle, since a rejected candidate may overlap a good one: whole
        // word "a a" in "ba a a" fails at 1 and matches at 3.
        candidate = start + 1;
    }
}

bool ForwardSearch::matchesAt(int start, int length)
{
    if (m_pattern.isEmpty() || length != m_pattern.length())
        return false;
    holdFrom(std::max(0, start - ContextUnits));
    readUpTo(start + length);
    if (bufferEnd() < start + length)
        return false;
    const QStringView candidate = QStringView(m_buffer).sliced(start - m_origin, length);
    if (candidate.compare(m_pattern.needle(), m_pattern.caseSensitivity()) != 0)
        return false;
    return !m_pattern.wholeWord() || isWholeWord(start, start, wordCharacterBefore(start));
}

// The starts are offsets in the unchanged source. Whole word "-" replaced by "x" in "--" gives
// only 0: the x now in front of offset 1 spoils the second match.
std::vector<int>
ForwardSearch::replaceAllStarts(int selectionStart, int selectionLength, const QString &replacement)
{
    std::vector<int> starts;
    const bool wholeWord = m_pattern.wholeWord();
    const bool replacementEndsInWord
        = !replacement.isEmpty()
          && isWordCharacter(codePointBefore(replacement, replacement.size()));
    int from = selectionStart;
    bool wordBefore = wholeWord && wordCharacterBefore(from);
    const auto replaceAt = [&](int start) {
        starts.push_back(start);
        // What now stands in front of the next search: the replacement's last character, or,
        // when the replacement is empty, whatever stood in front of the match.
        if (!replacement.isEmpty())
            wordBefore = replacementEndsInWord;
        else if (start != from)
            wordBefore = wholeWord && wordCharacterBefore(start);
        from = start + m_pattern.length();
    };
    if (selectionLength > 0 && matchesAt(selectionStart, selectionLength)) {
        replaceAt(selectionStart);
    } else {
        from = selectionStart + selectionLength;
        // A selection that is no match is skipped whole, so a match inside it stays as it is.
        wordBefore = wholeWord && wordCharacterBefore(from);
    }
    while (const std::optional<int> start = find(from, wordBefore))
        replaceAt(*start);
    return starts;
}

bool ForwardSearch::isWholeWord(int start, int from, bool wordBefore)
{
    // Only at from can an earlier replacement have changed the character in front.
    const bool before = start == from ? wordBefore : wordCharacterBefore(start);
    return !before && !wordCharacterAt(start + m_pattern.length());
}

bool ForwardSearch::wordCharacterBefore(int position)
{
    if (position <= 0)
        return false;
    holdFrom(std::max(0, position - ContextUnits));
    readUpTo(position);
    return position <= bufferEnd()
           && isWordCharacter(codePointBefore(m_buffer, position - m_origin));
}

bool ForwardSearch::wordCharacterAt(int position)
{
    readUpTo(position + ContextUnits);
    return position < bufferEnd() && isWordCharacter(codePointAt(m_buffer, position - m_origin));
}

void ForwardSearch::holdFrom(int position)
{
    if (position >= m_origin && position <= bufferEnd())
        return;
    // A fresh start at another offset, so an end reached earlier no longer counts.
    m_buffer.clear();
    m_origin = position;
    m_atEnd = false;
}

void ForwardSearch::readUpTo(int end)
{
    while (bufferEnd() < end && readMore(m_origin)) {
    }
}

bool ForwardSearch::readMore(int keepFrom)
{
    if (m_atEnd)
        return false;
    const QString next = m_source.piece(bufferEnd());
    if (next.isEmpty()) {
        m_atEnd = true;
        return false;
    }
    // Dropping characters and raising m_origin by as many leaves bufferEnd unchanged, so the piece
    // read above still joins on without a gap.
    if (keepFrom > m_origin) {
        m_buffer.remove(0, keepFrom - m_origin);
        m_origin = keepFrom;
    }
    m_buffer += next;
    return true;
}

} // namespace text_services
