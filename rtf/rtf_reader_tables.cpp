#include "rtf/rtf_reader_state.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace rtf::reading {

void Reader::tableWord(const ControlWord &word, const Token &token)
{
    const bool inDocument = m_state.destination == Destination::Document;
    switch (word.action) {
    case ControlAction::Cell:
        if (inDocument)
            cellBreak(word.name == "nestcell" ? nestedDepth() : 1);
        return;
    case ControlAction::Row:
        if (inDocument || m_state.destination == Destination::TableProperties)
            rowBreak(word.name == "nestrow" ? nestedDepth() : 1);
        return;
    case ControlAction::TableProperties:
        enterDestination(inText() ? std::optional(Destination::TableProperties) : std::nullopt);
        return;
    default:
        break;
    }
    if (word.action == ControlAction::RowDefaults) {
        if (m_state.destination == Destination::Style) {
            m_styleRow = RowDefinition();
            return;
        }
        m_rowDefinitionDepth
            = m_state.destination == Destination::TableProperties ? nestedDepth() : 1;
        if (m_rowDefinitionDepth == 1 && m_state.destination == Destination::Document)
            m_rowDefined = true;
        // Cleared rather than replaced, so that a table's rows reuse the room of the first.
        RowDefinition &definition = m_rowDefinitions[size_t(m_rowDefinitionDepth - 1)];
        definition.row = TableRow();
        definition.cells.clear();
        definition.next = CellDefinition();
        definition.borderSide = -1;
        return;
    }
    cellDefinitionWord(word, token);
}

namespace {

int sideOf(char16_t side)
{
    switch (side) {
    case 't':
        return TopSide;
    case 'l':
        return LeftSide;
    case 'b':
        return BottomSide;
    default:
        return RightSide;
    }
}

// The grid's half-point line in the automatic colour is what the model leaves unsaid, as the
// writer writes it for it.
constexpr CellBorder gridBorder{BorderStyle::Single, 10, std::nullopt};

// A row keeps the places of as many cells of its own as a row has columns and, between them and
// at its ends, one place each for cells above that span down, as we write rows of more columns.
bool keepsPlace(const std::vector<CellDefinition> &cells, const CellDefinition &next)
{
    const auto goesOn = [](const CellDefinition &cell) {
        return cell.verticalMerge == 'm';
    };
    const auto places = goesOn(next)
                            ? std::count_if(cells.begin(), cells.end(), goesOn)
                            : std::count_if(cells.begin(), cells.end(), std::not_fn(goesOn));
    return places < (goesOn(next) ? maxTableColumns + 1 : maxTableColumns);
}

} // namespace

// One case a word, as the group lists them: long, but read as a table.
void Reader::cellDefinitionWord(const ControlWord &word, const Token &token)
{
    RowDefinition &definition = m_state.destination == Destination::Style
                                    ? m_styleRow
                                    : m_rowDefinitions[size_t(m_rowDefinitionDepth - 1)];
    TableRow &row = definition.row;
    CellDefinition &next = definition.next;
    std::optional<CellBorder> *border
        = definition.borderSide >= 0 ? &next.cell.borders[size_t(definition.borderSide)] : nullptr;
    const auto color = [&]() -> std::optional<QRgb> {
        return token.parameter > 0 && size_t(token.parameter) < m_colors.size()
                   ? m_colors[size_t(token.parameter)]
                   : std::nullopt;
    };
    switch (word.action) {
    case ControlAction::CellRight: {
        next.right = token.parameter;
        // A cell that states any border has none where it states none.
        const bool bordered = std::any_of(next.cell.borders.begin(),
                                          next.cell.borders.end(),
                                          [](const auto &side) { return side.has_value(); });
        for (size_t side = 0; side < 4; ++side) {
            if (bordered && !next.cell.borders[side])
                next.cell.borders[side] = CellBorder{BorderStyle::None, 0, std::nullopt};
            if (next.cell.borders[side] == gridBorder)
                next.cell.borders[side].reset();
        }
        takePadding(next);
        if (keepsPlace(definition.cells, next))
            definition.cells.push_back(next);
        next = CellDefinition();
        definition.borderSide = -1;
        return;
    }
    case ControlAction::RowGap:
        row.gapTwips = token.parameter;
        return;
    case ControlAction::RowLeft:
        row.leftTwips = token.parameter;
        return;
    case ControlAction::RowHeight:
        row.heightTwips = token.parameter;
        return;
    case ControlAction::RowAlignment:
        row.alignment = word.character == 'c'   ? RowAlignment::Center
                        : word.character == 'r' ? RowAlignment::Right
                                                : RowAlignment::Left;
        return;
    case ControlAction::CellMerge:
        next.merge = char(word.character);
        return;
    case ControlAction::CellVerticalMerge:
        next.verticalMerge = char(word.character);
        return;
    case ControlAction::CellVerticalAlignment:
        next.cell.verticalAlignment = word.character == 'c'   ? CellVerticalAlignment::Center
                                      : word.character == 'b' ? CellVerticalAlignment::Bottom
                                                              : CellVerticalAlignment::Top;
        return;
    case ControlAction::CellBorder:
        definition.borderSide = sideOf(word.character);
        next.cell.borders[size_t(definition.borderSide)] = CellBorder();
        return;
    case ControlAction::OtherBorder:
        definition.borderSide = -1;
        return;
    case ControlAction::BorderStyle:
        if (border) {
            switch (word.character) {
            case 'n':
                (*border)->style = BorderStyle::None;
                break;
            case 'd':
                (*border)->style = BorderStyle::Double;
                break;
            case '.':
                (*border)->style = BorderStyle::Dotted;
                break;
            case '-':
                (*border)->style = BorderStyle::Dashed;
                break;
            default:
                (*border)->style = BorderStyle::Single;
                break;
            }
        }
        return;
    case ControlAction::BorderWidth:
        if (border)
            (*border)->widthTwips = token.parameter;
        return;
    case ControlAction::BorderColor:
        if (border)
            (*border)->color = color();
        return;
    case ControlAction::CellBackground:
        next.cell.background = color();
        return;
    case ControlAction::CellPattern:
        next.cell.patternColor = color();
        return;
    case ControlAction::CellShading:
        next.cell.shading = token.parameter;
        return;
    case ControlAction::CellPadding:
        next.padding[size_t(sideOf(word.character))] = token.parameter;
        return;
    case ControlAction::CellPaddingUnit:
        next.paddingUnit[size_t(sideOf(word.character))] = token.parameter;
        return;
    default:
        return;
    }
}

// The padding stated in twips is the cell's.
void takePadding(CellDefinition &cell)
{
    for (size_t side = 0; side < 4; ++side) {
        if (cell.paddingUnit[side] == 3)
            cell.cell.paddingTwips[side] = cell.padding[side];
    }
}

void Reader::cellBreak(int depth)
{
    flushSurrogate();
    if (m_openTables.empty() && contentDepth() == 0) {
        cellOutsideTable();
        return;
    }
    // An empty cell that a merged cell covers leaves nothing in the text.
    if (int(m_openTables.size()) == depth) {
        OpenTable &open = m_openTables.back();
        const bool empty
            = m_pendingBreak == PendingBreak::Cell || m_pendingBreak == PendingBreak::Row
              || (m_pendingBreak == PendingBreak::None && open.cellsInRow >= rowPlaces()
                  && open.fullRowEnd == m_result.text.size());
        if (empty && coversNextCell(open)) {
            open.coveredInRow.push_back(true);
            return;
        }
    }
    enterTableDepth(depth);
    recordParagraph();
    // Cells beyond the last column go on in it.
    OpenTable &open = m_openTables.back();
    if (open.cellsInRow < rowPlaces())
        m_pendingBreak = PendingBreak::Cell;
    else
        open.fullRowEnd = m_result.text.size();
}

// The cells a row of the innermost open table keeps: a nested row's count those that its
// definition after them covers, as many as a row keeps the places of.
int Reader::rowPlaces() const
{
    return m_openTables.size() > 1 ? 2 * maxTableColumns + 1 : maxTableColumns;
}

void Reader::rowBreak(int depth)
{
    flushSurrogate();
    if (m_openTables.empty() && contentDepth() == 0) {
        paragraphBreak();
        return;
    }
    if (depth == 1)
        m_rowDefined = false;
    // A row's last cell ended; a row without that end gets it now.
    if (m_pendingBreak != PendingBreak::Cell || int(m_openTables.size()) != depth)
        enterTableDepth(depth);
    if (depth > 1)
        coverNestedCells(m_openTables.back(), m_rowDefinitions[size_t(depth - 1)]);
    endRow(m_openTables.back(), depth);
    m_pendingBreak = PendingBreak::Row;
}

void Reader::endRow(OpenTable &open, int depth)
{
    open.nestedCellMarks.clear();
    // A row whose cells are all covered holds none of its own, as what they held went on in the
    // cell before: it is no row of the table, whose grid would have cells there that no text has.
    if (open.cellsInRow == 0 && !open.coveredInRow.empty()) {
        open.coveredInRow.clear();
        return;
    }
    m_result.tables[open.table].cellsPerRow.push_back(open.cellsInRow);
    const RowDefinition &definition = m_rowDefinitions[size_t(std::min(depth, maxTableDepth) - 1)];
    std::shared_ptr<const RowDefinition> shared
        = !open.rows.empty() && *open.rows.back().definition == definition
              ? open.rows.back().definition
              : std::make_shared<const RowDefinition>(definition);
    open.rows.push_back({std::move(shared), std::move(open.coveredInRow)});
    open.coveredInRow.clear();
    open.cellsInRow = 0;
}

// Whether the next cell of the row is one that the cell before it or a cell above covers. Nested
// rows are defined after their cells, which their row's end merges therefore.
bool Reader::coversNextCell(const OpenTable &open) const
{
    return m_openTables.size() == 1
           && coveredCell(m_rowDefinitions[0], open.rows, open.coveredInRow.size());
}

bool coveredCell(const RowDefinition &definition, const std::vector<ReadRow> &rows, size_t cell)
{
    if (cell >= definition.cells.size())
        return false;
    const CellDefinition &next = definition.cells[cell];
    if (next.merge == 'm')
        return cell > 0;
    if (next.verticalMerge != 'm' || rows.empty())
        return false;
    // From the row's left, as the table's columns are: rows may start at other places.
    const auto leftOf = [](const RowDefinition &row, size_t index) {
        return (index > 0 ? qint64(row.cells[index - 1].right) : qint64(row.row.leftTwips))
               - row.row.leftTwips;
    };
    const qint64 left = leftOf(definition, cell);
    const RowDefinition &above = *rows.back().definition;
    for (size_t index = 0; index < above.cells.size(); ++index) {
        const qint64 aboveLeft = leftOf(above, index);
        // Or inside it: one place goes on from several cells merged down side by side.
        if (above.cells[index].verticalMerge != 0
            && (aboveLeft == left
                || (aboveLeft < left
                    && left < qint64(above.cells[index].right) - above.row.leftTwips)))
            return true;
    }
    return false;
}

void Reader::markNestedCell()
{
    if (m_openTables.size() > 1)
        m_openTables.back().nestedCellMarks.emplace_back(m_result.text.size(),
                                                         m_result.paragraphs.size());
}

// The cells that the nested row's definition merges give up their marks, as an outer row's
// do when they are read: an empty one leaves nothing, what another holds goes on in the cell
// before it.
void Reader::coverNestedCells(OpenTable &open, const RowDefinition &definition)
{
    const std::vector<std::pair<qsizetype, size_t>> &marks = open.nestedCellMarks;
    const size_t places = std::min(marks.size(), open.coveredInRow.size());
    // So do the cells of its own beyond a row's columns, as an outer row's go on in its last.
    std::vector<bool> goesOn(places);
    int own = 0;
    for (size_t cell = 0; cell < places; ++cell)
        goesOn[cell] = coveredCell(definition, open.rows, cell) || ++own > maxTableColumns;
    for (size_t cell = places; cell-- > 0;) {
        if (!goesOn[cell])
            continue;
        open.coveredInRow[cell] = true;
        --open.cellsInRow;
        const auto [position, paragraph] = marks[cell];
        const qsizetype end
            = cell + 1 < marks.size() ? marks[cell + 1].first : m_result.text.size();
        if (end == position + 1)
            removeMark(position, paragraph);
        else
            m_result.text[position] = QChar::ParagraphSeparator;
    }
}

// Takes out the mark of a cell in the open tables, which nothing given yet holds.
void Reader::removeMark(qsizetype position, size_t paragraph)
{
    m_result.text.remove(position, 1);
    m_result.paragraphs.erase(m_result.paragraphs.begin() + qsizetype(paragraph));
    std::vector<TextRun> &runs = m_result.runs;
    // From the end, where the row is.
    qsizetype start = m_result.text.size() + 1;
    for (size_t run = runs.size(); run-- > 0;) {
        start -= runs[run].length;
        if (start > position)
            continue;
        if (--runs[run].length == 0) {
            runs.erase(runs.begin() + qsizetype(run));
            // The runs beside it join where neither was given.
            if (run > m_givenRun && run < runs.size() && runs[run - 1].format == runs[run].format) {
                runs[run - 1].length += runs[run].length;
                runs.erase(runs.begin() + qsizetype(run));
            }
        }
        break;
    }
    for (size_t table = m_result.tables.size();
         table-- > 0 && m_result.tables[table].start > position;)
        --m_result.tables[table].start;
    for (qsizetype *at : {&m_paragraphStart,
                          &m_previousParagraphStart,
                          &m_lastMarkStart,
                          &m_oldListTextStart,
                          &m_oldListTextEnd}) {
        if (*at > position)
            --*at;
    }
}

// Breaks are written when text follows them, so the break after the last paragraph, which
// every writer ends its file with, adds no empty paragraph, and a row's end gives way to the next
// row's first cell or to the table's end.
void Reader::enterTableDepth(int depth)
{
    while (int(m_openTables.size()) > depth)
        closeTable();
    // The paragraphs that start a cell only to hold a deeper table have no properties of their
    // own: the file gives none for them.
    if (m_pendingBreak == PendingBreak::Cell || m_pendingBreak == PendingBreak::Row)
        startCell(int(m_openTables.size()) < depth);
    while (int(m_openTables.size()) < depth)
        openTable(int(m_openTables.size()) + 1 < depth);
    if (m_pendingBreak == PendingBreak::Paragraph)
        appendMark(QChar::ParagraphSeparator);
    m_pendingBreak = PendingBreak::None;
}

// The paragraph before ends where the table starts, with its first cell.
void Reader::openTable(bool holdsTable)
{
    Table table;
    table.start = m_result.text.size();
    m_openTables.push_back({m_result.tables.size(), 1, {false}, {}, {}});
    m_result.tables.push_back(std::move(table));
    m_pendingBreak = PendingBreak::None;
    markNestedCell();
    appendMark(cellStartMark, holdsTable);
}

// What a covered cell holds goes on in the cell before it in the text.
void Reader::startCell(bool holdsTable)
{
    OpenTable &open = m_openTables.back();
    const bool covered = coversNextCell(open);
    open.coveredInRow.push_back(covered);
    m_pendingBreak = PendingBreak::None;
    if (covered) {
        appendMark(QChar::ParagraphSeparator, holdsTable);
        return;
    }
    ++open.cellsInRow;
    markNestedCell();
    appendMark(cellStartMark, holdsTable);
}

void Reader::closeTable()
{
    OpenTable open = std::move(m_openTables.back());
    m_openTables.pop_back();
    if (open.cellsInRow > 0)
        endRow(open, int(m_openTables.size()) + 1);
    describeTable(m_result.tables[open.table], open.rows);
    m_pendingBreak = PendingBreak::None;
    appendMark(tableEndMark);
}

// A cell ends where no table is, as writers that leave out \intbl and \trowd write tables: the
// paragraph it ends was the first cell of a table, which goes on to the end of the row. After a
// table there is no room for another without a paragraph between, and a long paragraph may have
// gone into the document already: the end is a tab there.
void Reader::cellOutsideTable()
{
    const qsizetype start = m_paragraphStart;
    if (m_pendingBreak != PendingBreak::None
        || (start > 0 && m_result.text[start - 1] != QChar::ParagraphSeparator)
        || m_longParagraph) {
        if (m_pendingBreak == PendingBreak::None) {
            characters(u"\t");
            return;
        }
        m_rowDefined = true;
        cellBreak(1);
        return;
    }
    if (start == 0) {
        m_result.text.prepend(QChar(cellStartMark));
        if (m_result.runs.empty())
            m_result.runs.push_back({1, currentFormat()});
        else
            ++m_result.runs.front().length;
        m_result.paragraphs.insert(m_result.paragraphs.begin(), Paragraph());
        if (m_lastMarkStart >= 0)
            ++m_lastMarkStart;
    } else {
        m_result.text[start - 1] = QChar(cellStartMark);
    }
    Table table;
    table.start = std::max<qsizetype>(start - 1, 0);
    m_paragraphStart = table.start + 1;
    m_openTables.push_back({m_result.tables.size(), 1, {false}, {}, {}});
    m_result.tables.push_back(std::move(table));
    m_rowDefined = true;
    recordParagraph();
    m_pendingBreak = PendingBreak::Cell;
}

namespace {

// Widths this wide are LibreOffice's relative ones, which it shows as wide as the text.
constexpr int relativeWidthsFrom = 32768;

// The cell edges of every row from the row's left, as the columns' right edges.
std::vector<int> columnEdges(const std::vector<ReadRow> &rows)
{
    std::vector<int> edges;
    const RowDefinition *previous = nullptr;
    for (const ReadRow &row : rows) {
        if (row.definition.get() == previous)
            continue;
        previous = row.definition.get();
        for (const CellDefinition &cell : previous->cells) {
            const qint64 edge = qint64(cell.right) - previous->row.leftTwips;
            if (edge > 0)
                edges.push_back(int(std::min<qint64>(edge, maxColumnTwips)));
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// The merges down that go on into the row being described: the cell each started in, its left
// edge, and the last row it reached.
class MergesDown
{
public:
    // A merge that the row before did not go on with has ended.
    void startRow(size_t row)
    {
        std::erase_if(m_merges, [&](const Merge &merge) { return merge.row + 1 < row; });
        m_row = row;
    }

    void start(qint64 left, size_t cell) { m_merges.push_back({left, cell, m_row}); }

    void end(qint64 left)
    {
        std::erase_if(m_merges, [&](const Merge &merge) { return merge.left == left; });
    }

    // A covered place goes on with the merge it starts at and with those that start within it,
    // as we write cells above side by side that span down.
    void goOn(qint64 left, qint64 right, std::vector<TableCell> &cells)
    {
        for (Merge &merge : m_merges) {
            if (merge.row + 1 == m_row
                && (merge.left == left || (left < merge.left && merge.left < right))) {
                ++cells[merge.cell].rowSpan;
                merge.row = m_row;
            }
        }
    }

private:
    struct Merge
    {
        qint64 left = 0;
        size_t cell = 0;
        size_t row = 0;
    };
    std::vector<Merge> m_merges;
    size_t m_row = 0;
};

} // namespace

void describeTable(Table &table, const std::vector<ReadRow> &rows)
{
    std::vector<int> edges = columnEdges(rows);
    table.columnWidths.clear();
    const double scale = !edges.empty() && edges.back() >= relativeWidthsFrom
                             ? double(defaultTextWidthTwips) / edges.back()
                             : 1;
    int left = 0;
    for (const int edge : edges) {
        const int right = int(std::lround(edge * scale));
        table.columnWidths.push_back(right - left);
        left = right;
    }
    const auto columnAt = [&](qint64 edge) {
        return int(std::lower_bound(edges.begin(), edges.end(), edge) - edges.begin());
    };

    table.cells.clear();
    table.rows.clear();
    MergesDown mergesDown;
    for (size_t rowIndex = 0; rowIndex < rows.size(); ++rowIndex) {
        const ReadRow &row = rows[rowIndex];
        const RowDefinition &definition = *row.definition;
        mergesDown.startRow(rowIndex);
        table.rows.push_back(definition.row);
        // The cell that a cell merged across joins.
        std::optional<size_t> mergedAcross;
        for (size_t index = 0; index < row.covered.size(); ++index) {
            const CellDefinition *cell
                = index < definition.cells.size() ? &definition.cells[index] : nullptr;
            const qint64 cellLeft = (index > 0 && index - 1 < definition.cells.size()
                                         ? qint64(definition.cells[index - 1].right)
                                         : qint64(definition.row.leftTwips))
                                    - definition.row.leftTwips;
            const int span = cell
                                 ? std::max(1,
                                            columnAt(qint64(cell->right) - definition.row.leftTwips)
                                                - columnAt(cellLeft + 1) + 1)
                                 : 1;
            if (row.covered[index]) {
                // Merged across into a cell merged down: its row above counted it.
                if (cell && cell->merge == 'm') {
                    if (mergedAcross)
                        table.cells[*mergedAcross].columnSpan += span;
                } else {
                    mergesDown.goOn(cellLeft,
                                    cell ? qint64(cell->right) - definition.row.leftTwips
                                         : cellLeft,
                                    table.cells);
                    mergedAcross.reset();
                }
                continue;
            }
            TableCell described = cell ? cell->cell : TableCell();
            described.columnSpan = span;
            mergedAcross = table.cells.size();
            mergesDown.end(cellLeft);
            // A merge down with none above starts one, as the text took the cell below into it.
            if (cell && cell->verticalMerge != 0)
                mergesDown.start(cellLeft, table.cells.size());
            table.cells.push_back(described);
        }
    }
    // As the table's grid places them, short rows filled up.
    const TableGrid grid = tableGrid(table);
    for (size_t i = 0; i < table.cells.size() && i < grid.cells.size(); ++i) {
        table.cells[i].columnSpan = grid.cells[i].columnSpan;
        table.cells[i].rowSpan = grid.cells[i].rowSpan;
    }
}

int Reader::tableDepth() const
{
    const ParagraphState &paragraph = m_state.paragraph;
    return paragraph.inTable ? std::clamp(paragraph.tableDepth, 1, maxTableDepth) : 0;
}

// Where text goes: the paragraph's table, or the row being defined.
int Reader::contentDepth() const
{
    return std::max(tableDepth(), m_rowDefined ? 1 : 0);
}

// The depth of a nested cell, row or row definition: the paragraph's, which \itap gives.
int Reader::nestedDepth() const
{
    return std::max(contentDepth(), 1);
}

} // namespace rtf::reading
