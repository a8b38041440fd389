#pragma once

#include <QString>
#include <QStringMatcher>

#include <vector>

namespace text_services {

// Finds a needle in text as QStringMatcher does, match case or not. Without match case,
// QStringMatcher folds the case of every character it looks at, several times slower than the
// rest of a Replace All over a large document; here the text is scanned for the units whose case
// folds to that of the needle's first (both cases of a letter, and the few signs that fold to it,
// as the Kelvin sign to k), and only where one stands is the needle compared, folded unit by
// unit from a table.
class NeedleMatcher
{
public:
    NeedleMatcher(const QString &needle, Qt::CaseSensitivity caseSensitivity);

    // Start of the first match in text at or after from, or -1.
    qsizetype indexIn(QStringView text, qsizetype from) const;

private:
    qsizetype firstCandidate(QStringView text, qsizetype from) const;
    bool matchesAt(QStringView text, qsizetype at) const;

    QString m_needle;
    Qt::CaseSensitivity m_caseSensitivity;
    // For match case, and for a needle that starts with a surrogate, whose case folds with the
    // unit beside it.
    QStringMatcher m_matcher;
    // The units the needle's first may be, when the scan applies.
    std::vector<char16_t> m_firstUnits;
    // The needle folded, when it holds no surrogate, which folds with the unit beside it.
    QString m_folded;
};

} // namespace text_services
