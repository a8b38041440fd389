#pragma once

#include "text_services/needle_matcher.h"
#include "text_services/search_pattern.h"

#include <QString>

#include <optional>
#include <vector>

namespace text_services {

class TextSource;

// The forward-only search of Find Next, Replace and Replace All. It reads the source piece by
// piece from where it is asked to start and keeps only the piece it is in (plus the few
// characters a match or a word boundary may share with the piece before), so a press costs what
// it reads, never a copy of the whole document. Offsets are those of the source.
class ForwardSearch
{
public:
    ForwardSearch(const TextSource &source, SearchPattern pattern);

    // Start of the first match at or after from; a match is pattern().length() characters long.
    std::optional<int> find(int from);

    // Whether [start, start + length) is itself a match, its surroundings included.
    bool matchesAt(int start, int length);

    // Starts of the matches Replace All replaces, in order, as if each were replaced before the
    // next is searched for: the selection first when it is a match, then each next match from
    // just after the replacement of the one before. The text the replacements put in front of
    // the search counts for whole word, as it does when the passes are run one by one.
    std::vector<int>
    replaceAllStarts(int selectionStart, int selectionLength, const QString &replacement);

    const SearchPattern &pattern() const { return m_pattern; }

private:
    // wordBefore stands for the character in front of from, which may not be the source's own.
    std::optional<int> find(int from, bool wordBefore);
    bool isWholeWord(int start, int from, bool wordBefore);
    bool wordCharacterBefore(int position);
    bool wordCharacterAt(int position);

    // Makes the buffer hold the text from position on (reading afresh if it does not).
    void holdFrom(int position);
    // Reads until the buffer reaches end, or the text ends.
    void readUpTo(int end);
    // Appends the next piece, first dropping what lies before keepFrom; false at the end.
    bool readMore(int keepFrom);
    int bufferEnd() const { return m_origin + int(m_buffer.size()); }

    const TextSource &m_source;
    SearchPattern m_pattern;
    // Built once for all the pieces and all the matches.
    NeedleMatcher m_matcher;
    QString m_buffer;
    int m_origin = 0; // source offset of m_buffer's first character
    bool m_atEnd = false;
};

} // namespace text_services
