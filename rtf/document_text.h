#pragma once

#include <QString>

class QTextDocument;

namespace rtf {

// The document's plain text, one character for each of its positions: paragraph and line breaks
// and table ends as "\n", a table cell's start as "\t", or as "\n" where the cell starts a row.
QString documentText(const QTextDocument &document);

// The same for the positions from start to end; costs what the range holds, not the document.
QString documentText(const QTextDocument &document, int start, int end);

} // namespace rtf
