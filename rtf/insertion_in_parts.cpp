/*
 * Cuts a long text into consecutive slices and hands each to the caller's insert function,
 * reporting progress in between.
 */
#include "rtf/insertion_in_parts.h"

#include <algorithm>

namespace rtf {

void insertInParts(QStringView text,
                   const std::function<void(QStringView part)> &insert,
                   const BetweenParts &betweenParts,
                   qsizetype partCharacters)
{
    for (qsizetype start = 0; start < text.size();) {
        // At least two characters, so that stepping back from a split surrogate pair still leaves
        // one and the loop moves on.
        qsizetype end = std::min(start + std::max<qsizetype>(partCharacters, 2), text.size());
        if (end < text.size() && text[end - 1].isHighSurrogate() && text[end].isLowSurrogate())
            --end;
        insert(text.sliced(start, end - start));
        start = end;
        if (start < text.size() && betweenParts)
            betweenParts(double(start) / double(text.size()));
    }
}

} // namespace rtf
