#pragma once

#include <QStringView>

#include <functional>

namespace rtf {

// Called between the parts of a long insertion with the share of it done, from 0 to 1. The
// document then holds the parts inserted so far, and no edit block of the insertion's own is
// open: whoever closes theirs as well lets the document's layout and views take the parts in.
// The insertion goes on in the same undo step.
using BetweenParts = std::function<void(double share)>;

// About what a part of a long insertion holds: a few milliseconds of building.
inline constexpr qsizetype PartCharacters = 1 << 16;

// Hands text to insert in consecutive parts of partCharacters characters (the last may be
// shorter; a part never ends between the halves of a surrogate pair), with betweenParts called
// between two parts.
void insertInParts(QStringView text,
                   const std::function<void(QStringView part)> &insert,
                   const BetweenParts &betweenParts,
                   qsizetype partCharacters = PartCharacters);

} // namespace rtf
