#include "rtf/rtf_reader_state.h"

#include <algorithm>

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
        m_rowDefinitionDepth
            = m_state.destination == Destination::TableProperties ? nestedDepth() : 1;
        if (m_rowDefinitionDepth == 1 && m_state.destination == Destination::Document)
            m_rowDefined = true;
        m_cellRights[size_t(m_rowDefinitionDepth - 1)].clear();
        return;
    }
    std::vector<int> &rights = m_cellRights[size_t(m_rowDefinitionDepth - 1)];
    if (rights.size() < size_t(maxTableColumns))
        rights.push_back(token.parameter);
}

void Reader::cellBreak(int depth)
{
    flushSurrogate();
    if (m_openTables.empty() && contentDepth() == 0) {
        cellOutsideTable();
        return;
    }
    enterTableDepth(depth);
    recordParagraph();
    // Cells beyond the last column go on in it.
    if (m_openTables.back().cellsInRow < maxTableColumns)
        m_pendingBreak = PendingBreak::Cell;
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
    OpenTable &open = m_openTables.back();
    Table &table = m_result.tables[open.table];
    table.cellsPerRow.push_back(open.cellsInRow);
    const std::vector<int> &rights = m_cellRights[size_t(std::min(depth, maxTableDepth) - 1)];
    if (!rights.empty() && rights.size() >= table.columnWidths.size()) {
        table.columnWidths.clear();
        for (size_t i = 0; i < rights.size(); ++i) {
            const int width = rights[i] - (i > 0 ? rights[i - 1] : 0);
            table.columnWidths.push_back(width > 0 ? std::min(width, maxColumnTwips) : 0);
        }
    }
    open.cellsInRow = 0;
    m_pendingBreak = PendingBreak::Row;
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
    m_openTables.push_back({m_result.tables.size(), 1});
    m_result.tables.push_back(std::move(table));
    m_pendingBreak = PendingBreak::None;
    appendMark(cellStartMark, holdsTable);
}

void Reader::startCell(bool holdsTable)
{
    ++m_openTables.back().cellsInRow;
    m_pendingBreak = PendingBreak::None;
    appendMark(cellStartMark, holdsTable);
}

void Reader::closeTable()
{
    const OpenTable open = m_openTables.back();
    m_openTables.pop_back();
    if (open.cellsInRow > 0)
        m_result.tables[open.table].cellsPerRow.push_back(open.cellsInRow);
    m_pendingBreak = PendingBreak::None;
    appendMark(tableEndMark);
}

// A cell ends where no table is, as writers that leave out \intbl and \trowd write tables: the
// paragraph it ends was the first cell of a table, which goes on to the end of the row. After a
// table there is no room for another without a paragraph between: the end is a tab there.
void Reader::cellOutsideTable()
{
    const qsizetype start = m_paragraphStart;
    if (m_pendingBreak != PendingBreak::None
        || (start > 0 && m_result.text[start - 1] != QChar::ParagraphSeparator)) {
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
    m_openTables.push_back({m_result.tables.size(), 1});
    m_result.tables.push_back(std::move(table));
    m_rowDefined = true;
    recordParagraph();
    m_pendingBreak = PendingBreak::Cell;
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
