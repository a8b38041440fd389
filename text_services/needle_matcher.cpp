#include "text_services/needle_matcher.h"

#include <algorithm>

namespace text_services {

namespace {

// Units looked at together: the loop over them compares without a branch, so the compiler makes
// it a few vector instructions.
constexpr qsizetype ScanBlock = 16;

// Each unit of the first plane folded, as Qt folds it when it compares without case; a surrogate
// stands for itself.
const std::vector<char16_t> &foldedUnits()
{
    static const std::vector<char16_t> folded = [] {
        std::vector<char16_t> units(0x10000);
        for (char32_t unit = 0; unit <= 0xFFFF; ++unit)
            units[unit]
                = QChar::isSurrogate(unit) ? char16_t(unit) : char16_t(QChar::toCaseFolded(unit));
        return units;
    }();
    return folded;
}

std::vector<char16_t> unitsFoldingTo(QChar first)
{
    const std::vector<char16_t> &folded = foldedUnits();
    std::vector<char16_t> units;
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        if (!QChar::isSurrogate(unit) && folded[unit] == folded[first.unicode()])
            units.push_back(char16_t(unit));
    }
    return units;
}

bool holdsSurrogate(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar unit) { return unit.isSurrogate(); });
}

// The first unit at or after from that is a or b, or the text's size.
qsizetype
indexOfEither(const char16_t *text, qsizetype size, qsizetype from, char16_t a, char16_t b)
{
    qsizetype at = from;
    for (; at + ScanBlock <= size; at += ScanBlock) {
        unsigned found = 0;
        for (qsizetype unit = 0; unit < ScanBlock; ++unit) {
            const char16_t candidate = text[at + unit];
            found |= unsigned(candidate == a) | unsigned(candidate == b);
        }
        if (found != 0)
            break;
    }
    for (; at < size; ++at) {
        if (text[at] == a || text[at] == b)
            return at;
    }
    return size;
}

} // namespace

NeedleMatcher::NeedleMatcher(const QString &needle, Qt::CaseSensitivity caseSensitivity)
    : m_needle(needle)
    , m_caseSensitivity(caseSensitivity)
{
    if (caseSensitivity == Qt::CaseSensitive || needle.isEmpty() || needle.front().isSurrogate()) {
        m_matcher = QStringMatcher(needle, caseSensitivity);
        return;
    }
    m_firstUnits = unitsFoldingTo(needle.front());
    if (!holdsSurrogate(needle)) {
        const std::vector<char16_t> &folded = foldedUnits();
        for (const QChar unit : needle)
            m_folded.append(QChar(folded[unit.unicode()]));
    }
}

qsizetype NeedleMatcher::indexIn(QStringView text, qsizetype from) const
{
    if (m_firstUnits.empty())
        return m_matcher.indexIn(text, from);
    const qsizetype length = m_needle.size();
    for (qsizetype at = firstCandidate(text, from); at + length <= text.size();
         at = firstCandidate(text, at + 1)) {
        if (matchesAt(text, at))
            return at;
    }
    return -1;
}

bool NeedleMatcher::matchesAt(QStringView text, qsizetype at) const
{
    const QStringView candidate = text.sliced(at, m_needle.size());
    if (!m_folded.isEmpty()) {
        const std::vector<char16_t> &folded = foldedUnits();
        for (qsizetype unit = 0; unit < candidate.size(); ++unit) {
            const char16_t found = candidate[unit].unicode();
            if (QChar::isSurrogate(found))
                break;
            if (folded[found] != m_folded[unit].unicode())
                return false;
            if (unit + 1 == candidate.size())
                return true;
        }
    }
    return candidate.compare(m_needle, Qt::CaseInsensitive) == 0;
}

qsizetype NeedleMatcher::firstCandidate(QStringView text, qsizetype from) const
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    // Two units (a letter's two cases) two at a time, the rest each on its own: it is found
    // where the first of them stands.
    qsizetype first = size;
    for (size_t unit = 0; unit < m_firstUnits.size(); unit += 2) {
        const char16_t a = m_firstUnits[unit];
        const char16_t b = unit + 1 < m_firstUnits.size() ? m_firstUnits[unit + 1] : a;
        first = std::min(first, indexOfEither(units, first, from, a, b));
    }
    return first;
}

} // namespace text_services
