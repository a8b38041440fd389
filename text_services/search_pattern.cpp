#include "text_services/search_pattern.h"

namespace text_services {

namespace {

// Only the space character is trimmed; a tab or a line break typed around the word stays part of
// what is searched for.
QString trimmedOfSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.sliced(first, last - first);
}

} // namespace

SearchPattern::SearchPattern(const QString &findText, bool wholeWord, bool matchCase)
    : m_needle(wholeWord ? trimmedOfSpaces(findText) : findText)
    , m_wholeWord(wholeWord)
    , m_caseSensitivity(matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive)
{}

bool isWordCharacter(char32_t codePoint)
{
    return codePoint == U'_' || QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint);
}

} // namespace text_services
