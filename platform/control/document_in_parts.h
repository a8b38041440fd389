#pragma once

#include "rtf/insertion_in_parts.h"

class QTextCursor;
class QTextDocument;

namespace platform {

// Inserts what staging holds at the cursor, as inserting it as one fragment would, in parts of
// about rtf::PartCharacters characters with betweenParts called between two parts. A part ends at
// the start of a paragraph outside tables and lists, so that a table and a run of list items go
// in whole; the items of a list that parts split (a list whose items stand apart) are made one
// list again.
void insertDocumentInParts(QTextCursor &cursor,
                           const QTextDocument &staging,
                           const rtf::BetweenParts &betweenParts);

} // namespace platform
