#pragma once

#include "rtf/insertion_in_parts.h"

class QTextCursor;
class QTextDocument;

namespace platform {

// Inserts what staging holds at the cursor, as inserting it as one fragment would, in parts of
// about rtf::PartCharacters characters with betweenParts called between two parts. A part ends
// between two paragraphs outside tables, so that a table goes in whole; the items of a list that
// parts split are made one list again.
void insertDocumentInParts(QTextCursor &cursor,
                           const QTextDocument &staging,
                           const rtf::BetweenParts &betweenParts);

} // namespace platform
