#pragma once

#include <QByteArray>
#include <QStringList>

namespace rtf {
struct RichText;
}

namespace testsupport {

// A document as a reader shows it, one line for each thing, in document order, so that our
// reading and another word processor's can be compared line by line:
//   "table 2x3" where a table starts;
//   "paragraph ltr start", "paragraph rtl center list decimal 1 in cell 0,1" for each paragraph
//   (direction, alignment at the start or end of the line, list style and level, cell);
//   "“text” bold italic underline strike super font=F size=12 color=#rrggbb
//   background=#rrggbb link=L" for each run of characters of one format, the automatic colour
//   as black, with the details ReadingOptions::characterDetails asks for; "picture 4x3" (pixels)
//   for each picture, whose character formatting no oracle keeps.
// What a comparison leaves out, where an oracle does not show it as we do.
struct ReadingOptions
{
    // Whether a right-to-left paragraph's alignment at the start and at the end are told apart.
    bool rightToLeftSides = true;
    // Whether an empty paragraph right after a table is shown.
    bool emptyParagraphAfterTable = true;
    // Whether the direction, alignment, list and details of a paragraph in a table cell, or
    // right after a table, that starts with a link are shown.
    bool tableParagraphStartingWithLink = true;
    // Whether a run's small or all capitals, hidden text, the underline's kind and colour, its
    // letter spacing, width and languages are shown.
    bool characterDetails = false;
    // Whether a paragraph's indents, spacing, line spacing and tab stops are shown, as
    // "indent-start=36 indent-end=0 first-line=-18 before=6 after=12 line=150% tab=72,right,."
    // (points; "line=exactly-14", "line=at-least-14"), each only where it is not none.
    bool paragraphDetails = false;
    // Whether a cell's fill and vertical alignment other than the top are shown after its place,
    // as "in cell 0,1 fill=#rrggbb valign=middle".
    bool cellDetails = false;
    // Whether the tab stops' leaders are shown with them.
    bool tabLeaders = true;
};

// Our reading of a document.
QStringList describedReading(const rtf::RichText &text, const ReadingOptions &options = {});

// LibreOffice's reading, from the flat ODF text document it wrote (`--convert-to fodt`).
QStringList describedFlatOdt(const QByteArray &fodt, const ReadingOptions &options = {});

// AbiWord's reading, from the document it wrote in its own format (`--to=abw`), with options
// such as abiWordOptions() gives.
QStringList describedAbiWord(const QByteArray &abw, const ReadingOptions &options);

// What AbiWord shows otherwise than we do, of files that say the same to both: it takes \ql and
// \qr as the sides of the page in a right-to-left paragraph (Word, LibreOffice and we take them
// as its start and end), it puts an empty paragraph of its own after a table in place of an
// empty one that follows it, it drops the properties of a paragraph in a table cell or right
// after a table that starts with a link, and it gives a tab stop the leader of the stop before
// where the file states none.
ReadingOptions abiWordOptions();

} // namespace testsupport
