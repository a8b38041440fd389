#pragma once

#include <QString>

namespace text_services {

// What one press of Find Next, Replace or Replace All looks for.
class SearchPattern
{
public:
    SearchPattern(const QString &findText, bool wholeWord, bool matchCase);

    // The text searched for: the find text as typed, or with whole word its trimmed word.
    const QString &needle() const { return m_needle; }
    int length() const { return int(m_needle.size()); }
    bool wholeWord() const { return m_wholeWord; }
    Qt::CaseSensitivity caseSensitivity() const { return m_caseSensitivity; }
    // Nothing to find: an empty find text, or one of spaces alone with whole word.
    bool isEmpty() const { return m_needle.isEmpty(); }

private:
    QString m_needle;
    bool m_wholeWord = false;
    Qt::CaseSensitivity m_caseSensitivity = Qt::CaseInsensitive;
};

// Letters, digits, combining marks (they belong to the letter before them) and the underscore:
// a whole-word match has none of these just before or just after it.
bool isWordCharacter(char32_t codePoint);

} // namespace text_services
