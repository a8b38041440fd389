#pragma once

#include "rtf/rich_text.h"

#include <QTextFormat>

class QTextTableCell;

namespace rtf {

// A cell's and its row's properties as a QTextTableCellFormat holds them: what Qt's layout
// shows in its own properties (borders, padding, fill, vertical alignment), and what it cannot
// show or the file's own form of it in ours, so that a save writes back what was read. The row's
// properties go on the first cell that starts in the row (`holdsRow`); its gap between cells is
// every cell's side padding where the cell states none.
QTextTableCellFormat qtCellFormat(const TableCell &cell, const TableRow &row, bool holdsRow);
TableCell tableCellOf(const QTextTableCell &cell);
// The row of the cell's format, or std::nullopt where it holds none.
std::optional<TableRow> tableRowOf(const QTextTableCellFormat &format);
// What a table's own format (a pasted table's) states for all its rows.
TableRow tableRowOf(const QTextTableFormat &table);

// The table's own format from its first row: Qt places a table as a whole.
void setTableRowFormat(QTextTableFormat &format, const TableRow &row);

} // namespace rtf
