#pragma once

#include <QByteArray>
#include <QStringList>

namespace testsupport {

// The layout facts LibreOffice found in a document, from the flat ODF text document it wrote of it
// (`--convert-to fodt`): the page's size, margins and orientation, the text of headers, footers
// and notes, the document's title and author, and each paragraph's, run's, table row's and cell's
// own layout properties: indents, spacing, line height, tab stops, breaks, keeping, alignment
// other than the start, style and outline level; capitals, underline kinds, letter spacing,
// scaling, hidden text, raised text, colours, weight, slant and size; cell fills, borders, padding,
// vertical alignment and spans; row heights. One line a fact, each named by the text it stands
// on ("paragraph «Quarterly report»: style=Heading 1"), so that what LibreOffice finds in one
// file can be looked for in another that holds the same text, whatever LibreOffice named its
// styles there.
QStringList libreOfficeLayoutFacts(const QByteArray &fodt);

} // namespace testsupport
