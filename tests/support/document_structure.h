#pragma once

#include <QStringList>

class QTextDocument;

namespace testsupport {

// What a document holds beyond its plain text, one line for each item, in document order:
// "strike: struck", "super: 2", "sub: 2", "background #ffff00: marked", "link http://x: text"
// for each run of such formatting; "list disc 0: Apple" for each list item (style, level, text);
// "table 2x2" and "cell 1,0: text" for each table and cell (a nested table's lines follow the
// cell's); "image 480x360" for each picture (twips).
QStringList documentStructure(const QTextDocument &document);

} // namespace testsupport
