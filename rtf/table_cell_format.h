#pragma once

#include "rtf/rich_text.h"

#include <QTextFormat>

class QTextTableCell;

namespace rtf {

// A cell's and its row's properties as a QTextTableCellFormat holds them: the fill, borders,
// padding and vertical alignment in Qt's own properties, the rest in ours, so that a save writes
// back what was read. The row's properties go on the first cell that starts in the row
// (`holdsRow`).
QTextTableCellFormat qtCellFormat(const TableCell &cell, const TableRow &row, bool holdsRow);
// And back, also from the properties of Qt's own that a pasted table brings.
TableCell tableCellOf(const QTextTableCell &cell);
// The row of the cell's format, or std::nullopt where it holds none.
std::optional<TableRow> tableRowOf(const QTextTableCellFormat &format);
// What a table's own format (a pasted table's) states for all its rows.
TableRow tableRowOf(const QTextTableFormat &table);

// The table's own format from its first row: Qt places a table as a whole.
void setTableRowFormat(QTextTableFormat &format, const TableRow &row);

} // namespace rtf
