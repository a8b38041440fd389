#include "rtf/rich_text.h"

#include <algorithm>

namespace rtf {

namespace {

// Whether no cell of the rows placed so far covers the column in the row being placed.
bool isFree(const std::vector<int> &covered, int column)
{
    return size_t(column) >= covered.size() || covered[size_t(column)] == 0;
}

// A short row whose last cell stands before a cell that spans down into the row leaves the
// places after that one free, and a table has no holes: the cells above them span down over them.
void coverPlacesLeftFree(int row,
                         int columns,
                         std::vector<int> &covered,
                         std::vector<TableGrid::Cell> &cells)
{
    for (int column = 0; column < columns; ++column) {
        if (!isFree(covered, column))
            continue;
        const auto above
            = std::find_if(cells.begin(), cells.end(), [&](const TableGrid::Cell &cell) {
                  return cell.row + cell.rowSpan == row && cell.column <= column
                         && column < cell.column + cell.columnSpan;
              });
        if (above == cells.end())
            continue;
        const int end = above->column + above->columnSpan;
        bool allFree = true;
        for (int c = above->column; c < end; ++c)
            allFree = allFree && isFree(covered, c);
        if (!allFree)
            continue;
        ++above->rowSpan;
        if (covered.size() < size_t(end))
            covered.resize(size_t(end), 0);
        for (int c = above->column; c < end; ++c)
            covered[size_t(c)] = 1;
    }
}

// The cells of a row, placed from the first column that the rows above leave free. `covered`
// holds, per column, how many rows below the current one a cell above still covers.
void placeRow(const Table &table,
              int row,
              size_t &next,
              int columns,
              std::vector<int> &covered,
              std::vector<TableGrid::Cell> *cells)
{
    const int count = size_t(row) < table.cellsPerRow.size() ? table.cellsPerRow[size_t(row)] : 0;
    int column = 0;
    for (int n = 0; n < count; ++n, ++next) {
        while (!isFree(covered, column))
            ++column;
        TableGrid::Cell cell{row, column, 1, 1};
        if (next < table.cells.size()) {
            cell.rowSpan = std::max(1, table.cells[next].rowSpan);
            cell.columnSpan = std::max(1, table.cells[next].columnSpan);
        }
        // A span stops at a cell that spans down into the row.
        int end = column + 1;
        while (end < column + cell.columnSpan && isFree(covered, end))
            ++end;
        if (n == count - 1 && columns > 0 && end < columns && isFree(covered, end)) {
            // Filled up, a cell that spans down would push the cells below it further right
            // than the widest row reaches: it spans its own row only.
            cell.rowSpan = 1;
            while (end < columns && isFree(covered, end))
                ++end;
        }
        cell.columnSpan = end - column;
        if (covered.size() < size_t(column + cell.columnSpan))
            covered.resize(size_t(column + cell.columnSpan), 0);
        for (int c = column; c < column + cell.columnSpan; ++c)
            covered[size_t(c)] = std::max(covered[size_t(c)], cell.rowSpan);
        if (cells)
            cells->push_back(cell);
        column += cell.columnSpan;
    }
    if (cells)
        coverPlacesLeftFree(row, columns, covered, *cells);
    for (int &rows : covered)
        rows = std::max(0, rows - 1);
}

} // namespace

TableGrid tableGrid(const Table &table)
{
    TableGrid grid;
    grid.rows = std::max<int>(1, int(table.cellsPerRow.size()));
    // First without filling up short rows, to find the widest.
    std::vector<int> covered;
    size_t next = 0;
    for (int row = 0; row < grid.rows; ++row) {
        placeRow(table, row, next, 0, covered, nullptr);
        grid.columns = std::max(grid.columns, int(covered.size()));
    }
    covered.clear();
    next = 0;
    for (int row = 0; row < grid.rows; ++row)
        placeRow(table, row, next, grid.columns, covered, &grid.cells);
    for (TableGrid::Cell &cell : grid.cells)
        cell.rowSpan = std::min(cell.rowSpan, grid.rows - cell.row);
    return grid;
}

std::optional<QRgb> cellFill(const TableCell &cell)
{
    if (cell.shading <= 0)
        return cell.background;
    const QRgb back = cell.background.value_or(qRgb(255, 255, 255));
    const QRgb front = cell.patternColor.value_or(qRgb(0, 0, 0));
    const int share = std::min(cell.shading, 10000);
    const auto mix = [&](int b, int f) {
        return (b * (10000 - share) + f * share + 5000) / 10000;
    };
    return qRgb(mix(qRed(back), qRed(front)),
                mix(qGreen(back), qGreen(front)),
                mix(qBlue(back), qBlue(front)));
}

} // namespace rtf
