/*
 * Searches text by brute force: referenceFind tries one offset after another through
 * referenceIsMatch, and the operations on a box build on those two. Positions and lengths count
 * UTF-16 units, while the word tests decode whole code points next to a boundary. Find Next and
 * Replace keep nothing between calls except the selection in the box, which decides both what is
 * replaced and where the next search starts.
 */
#include "support/reference_search.h"

#include "platform/control/rich_text_box.h"

#include <QRandomGenerator>

namespace testsupport {

namespace {

// Whole-word searching strips plain spaces from both ends, so " cat " looks for "cat". Tabs and
// newlines stay, and a find text of spaces alone becomes empty, which matches nothing.
QString needleOf(const ReferenceQuery &query)
{
    QString needle = query.findText;
    if (query.wholeWord) {
        while (needle.startsWith(u' '))
            needle.remove(0, 1);
        while (needle.endsWith(u' '))
            needle.chop(1);
    }
    return needle;
}

bool isWordCodePoint(uint codePoint)
{
    return codePoint == '_' || QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint);
}

bool wordBefore(const QString &text, int position)
{
    // Two units are kept so that a surrogate pair ending at position decodes to one code point;
    // last() still picks the right one when they are two separate characters.
    return position > 0 && isWordCodePoint(text.left(position).right(2).toUcs4().last());
}

bool wordAt(const QString &text, int position)
{
    return position < text.size() && isWordCodePoint(text.mid(position, 2).toUcs4().first());
}

} // namespace

bool referenceIsMatch(const QString &text, int start, int length, const ReferenceQuery &query)
{
    const QString needle = needleOf(query);
    if (needle.isEmpty() || length != needle.size() || start + length > text.size())
        return false;
    const Qt::CaseSensitivity cs = query.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (QStringView(text).mid(start, length).compare(needle, cs) != 0)
        return false;
    // In "cats", "cat" at 0 ends at 3, where wordAt sees the s, so a whole-word query refuses it.
    // Both ends of the text count as boundaries.
    return !query.wholeWord || (!wordBefore(text, start) && !wordAt(text, start + length));
}

std::optional<int> referenceFind(const QString &text, int from, const ReferenceQuery &query)
{
    const int length = int(needleOf(query).size());
    for (int start = from; start + length <= text.size(); ++start) {
        if (referenceIsMatch(text, start, length, query))
            return start;
    }
    return std::nullopt;
}

bool referenceFindNext(platform::RichTextBox &box, const ReferenceQuery &query)
{
    // Starting at the end of the selection passes over a match that is already selected. The
    // search runs to the end of the text and does not wrap.
    const std::optional<int> match
        = referenceFind(box.Text(), box.SelStart() + box.SelLength(), query);
    if (!match)
        return false;
    box.setSelStart(*match);
    box.setSelLength(int(needleOf(query).size()));
    return true;
}

bool referenceReplaceNext(platform::RichTextBox &box,
                          const ReferenceQuery &query,
                          const QString &replacement)
{
    if (box.SelLength() != 0
        && referenceIsMatch(box.Text(), box.SelStart(), box.SelLength(), query)) {
        box.setSelText(replacement);
        box.setSelLength(0);
    }
    return referenceFindNext(box, query);
}

void referenceReplaceAll(platform::RichTextBox &box,
                         const ReferenceQuery &query,
                         const QString &replacement)
{
    // The first pass replaces only a match that is already selected; each later pass replaces what
    // the pass before it selected. Text ahead of the starting point is left alone.
    while (referenceReplaceNext(box, query, replacement)) {
    }
}

const QStringList &searchAlphabet()
{
    static const QStringList alphabet = {"a",
                                         "A",
                                         "b",
                                         " ",
                                         " ",
                                         "\n",
                                         "\t",
                                         "_",
                                         "-",
                                         QString::fromUtf8("é"),
                                         QString::fromUtf8("É"),
                                         QString::fromUcs4(U"\U0001D400"),
                                         QString::fromUcs4(U"\U0001F600"),
                                         QString::fromUcs4(U"\U00010400"),
                                         QString::fromUcs4(U"\U00010428"),
                                         QString::fromUtf8("\u0301")};
    return alphabet;
}

QStringList randomPieces(QRandomGenerator &random, const QStringList &alphabet, int maxPieces)
{
    QStringList pieces;
    // bounded() excludes its limit, so the + 1 lets the count reach maxPieces; a count of 0 gives
    // an empty list.
    const int count = random.bounded(maxPieces + 1);
    for (int i = 0; i < count; ++i)
        pieces << alphabet.at(random.bounded(int(alphabet.size())));
    return pieces;
}

} // namespace testsupport
