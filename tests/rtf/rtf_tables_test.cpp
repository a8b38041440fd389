/*
 * Checks how tables survive the trip from RTF to a QTextDocument and back to RTF. Most tests read
 * RTF into a RichText, insert that into a fresh document, read it back, write it and read the
 * result again. Tables and text are flattened into strings, so a test compares one readable line
 * instead of nested structures. Data slots supply RTF snippets with the expected strings, and
 * further tests start from a LibreOffice file or pasted HTML. The last test has LibreOffice
 * convert its own file and ours to flat ODF and compares the facts gathered from both.
 */
#include "platform/control/rich_text_box.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_control_words.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"
#include "support/oracle_conversion.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QXmlStreamReader>

using rtf::RichText;

namespace {

// The macro has to expand to a string literal, because it is joined to the "/rtf/" literal at
// compile time.
QString fixture(const QString &name)
{
    return QStringLiteral(OSTREL_TEST_FIXTURES "/rtf/") + name;
}

// Wraps table rows in the least a whole file needs. The colour table opens with an empty entry, so
// index 1 is red and index 2 is blue, which is what \brdrcf1 or \clcbpat2 in the test rows refer
// to. The closing \pard leaves the table, and its paragraph is the "after" that ends the expected
// texts.
QByteArray document(const QByteArray &body)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0"
           "\\blue255;}"
           + body + "\\pard after\\par}";
}

// Gives #rrggbb in lower case. Alpha is dropped, so two colours that differ in alpha alone look
// equal in the descriptions.
QString hex(QRgb color)
{
    return QColor::fromRgb(color).name();
}

// "widths 1000,2000 | 0,0 1x2 ... | row 0 ...": a table's columns, each cell where the grid
// places it with its span and the properties it has, and the rows that have any.
QString described(const rtf::Table &table)
{
    QStringList widths;
    for (const int width : table.columnWidths)
        widths << QString::number(width);
    QStringList parts{"widths " + widths.join(',')};
    // Places and spans come from the grid, not from the table's own cells, so the descriptions
    // test the grid's computation along with the stored properties.
    const rtf::TableGrid grid = rtf::tableGrid(table);
    // The letter's position is the index into borders and paddingTwips: 0 top, 1 left, 2 bottom, 3
    // right.
    constexpr const char *sides = "tlbr";
    // Indexed by the border style's integer value, so the order here has to follow the enum, and a
    // style added there needs a name here or the lookup runs past the end.
    constexpr const char *styles[] = {"none", "single", "double", "dotted", "dashed"};
    for (size_t i = 0; i < grid.cells.size(); ++i) {
        const rtf::TableGrid::Cell &place = grid.cells[i];
        QString cell = QString("%1,%2 %3x%4")
                           .arg(place.row)
                           .arg(place.column)
                           .arg(place.rowSpan)
                           .arg(place.columnSpan);
        // Cell i of the grid takes its properties from cell i of the table. The grid may hold more
        // cells than the table has properties for, and those are described as plain cells.
        const rtf::TableCell properties
            = i < table.cells.size() ? table.cells[i] : rtf::TableCell();
        for (size_t side = 0; side < 4; ++side) {
            // An unset border prints nothing, while a border set to no line prints "none 0". The
            // expected strings rely on the difference between a cell that says nothing and one
            // that refuses a line.
            if (const auto &border = properties.borders[side]) {
                cell += QString(" border-%1 %2 %3")
                            .arg(sides[side])
                            .arg(styles[int(border->style)])
                            .arg(border->widthTwips);
                if (border->color)
                    cell += " " + hex(*border->color);
            }
            if (properties.paddingTwips[side])
                cell += QString(" padding-%1 %2")
                            .arg(sides[side])
                            .arg(*properties.paddingTwips[side]);
        }
        if (properties.background)
            cell += " background " + hex(*properties.background);
        if (properties.patternColor)
            cell += " pattern " + hex(*properties.patternColor);
        if (properties.shading)
            cell += " shading " + QString::number(properties.shading);
        // The fill is worked out from background, pattern and shading together, so it is printed
        // beside them: a wrong mix shows even when its three sources were read correctly.
        if (const std::optional<QRgb> fill = rtf::cellFill(properties))
            cell += " fill " + hex(*fill);
        // Top alignment prints nothing, so a cell stated as top reads the same as one that states
        // no alignment.
        if (properties.verticalAlignment == rtf::CellVerticalAlignment::Center)
            cell += " middle";
        else if (properties.verticalAlignment == rtf::CellVerticalAlignment::Bottom)
            cell += " bottom";
        parts << cell;
    }
    for (size_t row = 0; row < table.rows.size(); ++row) {
        const rtf::TableRow &properties = table.rows[row];
        // Rows with default properties are left out, but the number printed is still the row's
        // index. A table whose second row alone is indented gives "row 1 height 0 left 500" and no
        // entry for row 0.
        if (properties == rtf::TableRow())
            continue;
        QString described = QString("row %1 height %2 left %3")
                                .arg(row)
                                .arg(properties.heightTwips)
                                .arg(properties.leftTwips);
        if (properties.alignment == rtf::RowAlignment::Center)
            described += " center";
        else if (properties.alignment == rtf::RowAlignment::Right)
            described += " right";
        // The gap is optional: a stated gap of 0 would print " gap 0", whereas an unstated one
        // prints nothing.
        if (properties.gapTwips)
            described += " gap " + QString::number(*properties.gapTwips);
        parts << described;
    }
    return parts.join(" | ");
}

// The document's text with the table marks shown.
QString markedText(const RichText &rich)
{
    // Works on a copy, so the caller's text keeps its real mark characters. The end mark closes a
    // table, and cells have a start mark but no end mark of their own, hence
    // "[cell]a[cell]b[end]".
    QString text = rich.text;
    text.replace(QChar(rtf::cellStartMark), "[cell]");
    text.replace(QChar(rtf::tableEndMark), "[end]");
    text.replace(QChar::ParagraphSeparator, "[par]");
    return text;
}

// Passes the text through an empty QTextDocument, so the result holds what the document can
// represent, not merely what the reader produced. Comparing it with the input shows what inserting
// or reading back loses.
RichText shownAndReadBack(const RichText &rich)
{
    QTextDocument shown;
    QTextCursor cursor(&shown);
    rtf::insertRichText(cursor, rich);
    return rtf::richTextOf(shown);
}

// What LibreOffice's flat ODF says of each table and cell of a document: spans, fills, borders,
// padding, vertical alignment, the rows' heights and the columns' widths as shares of the
// table's.
class TableFacts
{
public:
    // Collects everything in one forward pass. This works because flat ODF puts its automatic
    // styles before the body, so a style is already in m_styles when a table, row or cell names
    // it. A name that is not found yields an empty style and therefore no facts.
    explicit TableFacts(const QByteArray &fodt)
    {
        QXmlStreamReader xml(fodt);
        QString style;
        // The loop also ends on malformed or empty XML, keeping the facts gathered up to then. The
        // caller has to check that there are enough of them.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = xml.qualifiedName();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (name == u"style:style") {
                // Remembered because the properties elements nested in a style carry no name
                // themselves; the branch below files their attributes under this one.
                style = attributes.value("style:name").toString();
            } else if (name.startsWith(u"style:table-")) {
                for (const QXmlStreamAttribute &attribute : attributes)
                    m_styles[style][attribute.qualifiedName().toString()]
                        = attribute.value().toString();
            } else if (name == u"table:table") {
                // Tables count from 1 and rows from 0: the row counter restarts at -1 and is
                // raised when a row opens, before its cells are read.
                ++m_table;
                m_row = -1;
                m_columns.clear();
                m_facts << QString("table %1").arg(m_table);
            } else if (name == u"table:table-column") {
                // A missing attribute converts to 0, which the maximum turns into one column. A
                // value of 3 appends the same width three times.
                const int repeated
                    = std::max(1, attributes.value("table:number-columns-repeated").toInt());
                for (int i = 0; i < repeated; ++i)
                    m_columns << columnWidth(attributes.value("table:style-name").toString());
                columnShares();
            } else if (name == u"table:table-row") {
                ++m_row;
                m_column = 0;
                const auto &row = m_styles.value(attributes.value("table:style-name").toString());
                // An exact height and a minimum height are separate facts, so a row that changes
                // from one kind to the other counts as a loss even if the number stays.
                for (const char *key : {"style:row-height", "style:min-row-height"}) {
                    if (row.contains(key))
                        m_facts << QString("table %1 row %2 %3 %4")
                                       .arg(m_table)
                                       .arg(m_row)
                                       .arg(key, row.value(key));
                }
            } else if (name == u"table:covered-table-cell") {
                // A covered cell states no fact but still takes up a column. After a cell at
                // column 0 that spans two, the covered one moves the count to 1 and the next real
                // cell is reported at column 2.
                ++m_column;
            } else if (name == u"table:table-cell") {
                // The facts have to be taken before the column count moves on, because cell() uses
                // m_column as this cell's own position.
                cell(attributes);
                ++m_column;
            }
        }
    }

    QStringList facts() const { return m_facts; }

private:
    // Relative where the table's are, else in inches.
    double columnWidth(const QString &style) const
    {
        const auto &column = m_styles.value(style);
        // A relative width ends in a single asterisk, as in "4096*", so one character is cut. The
        // absolute width below loses the two letters of its unit. The two scales never need
        // converting, as they are reduced to shares.
        if (column.contains("style:rel-column-width"))
            return column.value("style:rel-column-width").chopped(1).toDouble();
        return column.value("style:column-width").chopped(2).toDouble();
    }

    // Shares in hundredths, so that an inch or two of difference in the page does not count.
    void columnShares()
    {
        double total = 0;
        for (const double width : m_columns)
            total += width;
        QStringList shares;
        // Widths of 1 and 3 give 25:75. The tiny lower bound keeps the division defined when the
        // widths add up to zero.
        for (const double width : m_columns)
            shares << QString::number(qRound(100 * width / std::max(total, 1e-9)));
        const QString fact = QString("table %1 columns ").arg(m_table);
        // This runs after each column element, so the line from the previous call, made from fewer
        // columns, is removed first. In the end one line per table remains, covering all its
        // columns.
        m_facts.removeIf([&](const QString &line) { return line.startsWith(fact); });
        m_facts << fact + shares.join(':');
    }

    void cell(const QXmlStreamAttributes &attributes)
    {
        // The position is part of the fact's text, so a border that moves to a neighbouring cell
        // counts as lost.
        const QString where = QString("table %1 cell %2,%3").arg(m_table).arg(m_row).arg(m_column);
        // A missing span converts to 0 and is raised to 1. Cells of one row and one column state
        // no span fact.
        const int columns = std::max(1, attributes.value("table:number-columns-spanned").toInt());
        const int rows = std::max(1, attributes.value("table:number-rows-spanned").toInt());
        if (columns > 1 || rows > 1)
            m_facts << QString("%1 spans %2x%3").arg(where).arg(rows).arg(columns);
        const auto &style = m_styles.value(attributes.value("table:style-name").toString());
        for (const char *side : {"top", "left", "bottom", "right"}) {
            for (const char *kind : {"border", "padding"}) {
                // A side's own attribute wins and the shorthand fills in: "fo:border-top" if
                // present, else "fo:border". A file that states one border for the whole cell thus
                // gives the same four facts as a file that states each side. Cutting three
                // characters drops the "fo:" prefix.
                const QString key = QString("fo:%1-%2").arg(kind, side);
                const QString value = style.value(key, style.value(QString("fo:") + kind));
                if (!value.isEmpty())
                    m_facts << QString("%1 %2 %3").arg(where, key.mid(3), value);
            }
        }
        for (const char *key : {"fo:background-color", "style:vertical-align"}) {
            if (style.contains(key))
                m_facts << QString("%1 %2 %3").arg(where, QString(key), style.value(key));
        }
    }

    // Style name to attribute name to value. Attributes from several properties elements of one
    // style are merged into the same inner hash.
    QHash<QString, QHash<QString, QString>> m_styles;
    QStringList m_facts;
    // Widths of the current table's columns, emptied when a table opens.
    QList<double> m_columns;
    int m_table = 0;
    int m_row = -1;
    int m_column = 0;
};

// A file that cannot be opened gives empty bytes, and so an empty list of facts; the test that
// uses this guards against passing on such a list.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test calls the private slots as tests. A slot whose name ends in _data fills the rows for the
// slot named without it, which then runs once for each row and fetches the columns by name.
class RtfTablesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first test function.
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    // Each row holds one table, the string described() should give for it, and the string
    // markedText() should give for the whole document.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("text");
        // Three edges give three columns of 1000. The covered middle cell has its own \cell in the
        // RTF but no mark in the text, so two [cell] marks stand for three \cell words.
        QTest::newRow("\\clmgf and \\clmrg merge across")
            << document("\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000"
                        "\\pard\\intbl a\\cell\\cell b\\cell\\row")
            << "widths 1000,1000,1000 | 0,0 1x2 | 0,2 1x1"
            << "[cell]a[cell]b[end]after";
        // The columns come from the edges of both rows together: 2000 and 3000 joined with 1000,
        // 2000 and 3000. The first cell ends at 2000 and so covers two columns.
        QTest::newRow("a wider cell spans the other rows' columns, as LibreOffice merges across")
            << document("\\trowd\\cellx2000\\cellx3000\\pard\\intbl h\\cell s\\cell\\row"
                        "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl a\\cell b\\cell "
                        "c\\cell\\row")
            << "widths 1000,1000,1000 | 0,0 1x2 | 0,2 1x1 | 1,0 1x1 | 1,1 1x1 | 1,2 1x1"
            << "[cell]h[cell]s[cell]a[cell]b[cell]c[end]after";
        QTest::newRow("\\clvmgf and \\clvmrg merge down")
            << document("\\trowd\\clvmgf\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
                        "\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl\\cell c\\cell\\row")
            << "widths 1000,1000 | 0,0 2x1 | 0,1 1x1 | 1,1 1x1"
            << "[cell]a[cell]b[cell]c[end]after";
        // Edges are matched relative to the row's left: 1500 and 2500 less the indent of 500 are
        // 1000 and 2000, the same columns as above. The merge therefore holds, and the indent is
        // kept as the row's own property.
        QTest::newRow("a merge down into a row that starts further right")
            << document("\\trowd\\clvmgf\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
                        "\\trowd\\trleft500\\clvmrg\\cellx1500\\cellx2500\\pard\\intbl\\cell "
                        "c\\cell\\row")
            << "widths 1000,1000 | 0,0 2x1 | 0,1 1x1 | 1,1 1x1 | row 1 height 0 left 500"
            << "[cell]a[cell]b[cell]c[end]after";
        QTest::newRow("what a covered cell holds goes on in the cell before it")
            << document("\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000"
                        "\\pard\\intbl a\\cell x\\cell\\row")
            << "widths 1000,1000 | 0,0 1x2"
            << "[cell]a[par]x[end]after";
        QTest::newRow("\\clvmrg without a merge above is a cell of its own")
            << document("\\trowd\\clvmrg\\cellx1000\\pard\\intbl a\\cell\\row")
            << "widths 1000 | 0,0 1x1"
            << "[cell]a[end]after";
        // The left word's 100 is expected at the top and the top word's 50 at the left, while
        // bottom and right are not swapped. The unit words with value 3 mark the amounts as twips.
        QTest::newRow("\\clpadl is the top padding and \\clpadt the left, as Word reads them")
            << document("\\trowd\\clpadfl3\\clpadl100\\clpadft3\\clpadt50\\clpadfb3\\clpadb20"
                        "\\clpadfr3\\clpadr30\\cellx1000\\pard\\intbl a\\cell\\row")
            << "widths 1000 | 0,0 1x1 padding-t 100 padding-l 50 padding-b 20 padding-r 30"
            << "[cell]a[end]after";
        QTest::newRow("padding without its unit in twips is not the cell's")
            << document("\\trowd\\clpadl100\\cellx1000\\pard\\intbl a\\cell\\row")
            << "widths 1000 | 0,0 1x1"
            << "[cell]a[end]after";
        // \brdrnone states a border without a line, so the bottom side appears as "none 0" instead
        // of being left out. The dotted border names no colour and prints none.
        QTest::newRow("borders' styles, widths and colours")
            << document("\\trowd\\clbrdrt\\brdrdb\\brdrw30\\brdrcf1\\clbrdrl\\brdrdot\\brdrw5"
                        "\\clbrdrb\\brdrnone\\clbrdrr\\brdrdash\\brdrw15\\brdrcf2"
                        "\\cellx1000\\pard\\intbl a\\cell\\row")
            << "widths 1000 | 0,0 1x1 border-t double 30 #ff0000 border-l dotted 5 "
               "border-b none 0 border-r dashed 15 #0000ff"
            << "[cell]a[end]after";
        // Single lines of 10 twips on all four sides read as no borders of the cell's own, so
        // nothing is printed for them.
        QTest::newRow("Word's half-point single line is the table's grid")
            << document("\\trowd\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs"
                        "\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx1000\\pard\\intbl a\\cell\\row")
            << "widths 1000 | 0,0 1x1"
            << "[cell]a[end]after";
        // \trbrdrb redirects the words that follow it to the row, so the top border stays at 20
        // with no colour, not 60 and red. The three sides the cell does not mention come out as
        // explicit "none 0".
        QTest::newRow("border words after a row's border are not the cell's, which has none "
                      "where it states none")
            << document("\\trowd\\clbrdrt\\brdrs\\brdrw20\\trbrdrb\\brdrw60\\brdrcf1"
                        "\\cellx1000\\pard\\intbl a\\cell\\row")
            << "widths 1000 | 0,0 1x1 border-t single 20 border-l none 0 border-b none 0 "
               "border-r none 0"
            << "[cell]a[end]after";
        // Shading counts in hundredths of a percent, so 2500 is a quarter red over blue: 255 *
        // 0.25 rounds to 64 (40 in hex) and 255 * 0.75 to 191 (bf), giving #4000bf. The second
        // cell has no shading, so its fill is its background.
        QTest::newRow("shading: the pattern colour over the background")
            << document("\\trowd\\clcfpat1\\clcbpat2\\clshdng2500\\cellx1000\\clcbpat1\\cellx2000"
                        "\\pard\\intbl a\\cell b\\cell\\row")
            << "widths 1000,1000 | 0,0 1x1 background #0000ff pattern #ff0000 shading 2500 fill "
               "#4000bf | 0,1 1x1 background #ff0000 fill #ff0000"
            << "[cell]a[cell]b[end]after";
        QTest::newRow("vertical alignment")
            << document("\\trowd\\clvertalc\\cellx1000\\clvertalb\\cellx2000\\clvertalt\\cellx3000"
                        "\\pard\\intbl a\\cell b\\cell c\\cell\\row")
            << "widths 1000,1000,1000 | 0,0 1x1 middle | 0,1 1x1 bottom | 0,2 1x1"
            << "[cell]a[cell]b[cell]c[end]after";
        // The first row ends at 1200 but starts at 200, so its cell is 1000 wide like the second
        // row's and both share one column. The sign of the height has to survive: in RTF a
        // negative height is exact and a positive one a minimum.
        QTest::newRow("the row's height, indent, alignment and gap")
            << document("\\trowd\\trgaph50\\trleft200\\trqc\\trrh-400\\cellx1200\\pard\\intbl "
                        "a\\cell\\row\\trowd\\trqr\\trrh300\\cellx1000\\pard\\intbl b\\cell\\row")
            << "widths 1000 | 0,0 1x1 | 1,0 1x1 | row 0 height -400 left 200 center gap 50 | row "
               "1 height 300 left 0 right"
            << "[cell]a[cell]b[end]after";
        QTest::newRow("\\trgaph108, Word's usual gap, as stated: LibreOffice takes none unstated")
            << document("\\trowd\\trgaph108\\cellx1000\\pard\\intbl a\\cell\\row")
            << "widths 1000 | 0,0 1x1 | row 0 height 0 left 0 gap 108"
            << "[cell]a[end]after";
        // The edges are fractions of 65536: 16384 is a quarter of it, so a text width of 9360
        // twips is divided into 2340 and 7020.
        QTest::newRow("LibreOffice's relative widths are as wide as the text")
            << document("\\trowd\\cellx16384\\cellx65536\\pard\\intbl a\\cell b\\cell\\row")
            << "widths 2340,7020 | 0,0 1x1 | 0,1 1x1"
            << "[cell]a[cell]b[end]after";
        // 14000 twips exceed the 9360 of the text, yet the widths must not be scaled down to fit.
        QTest::newRow("a table wider than the text but not than a page keeps its widths")
            << document("\\trowd\\cellx7000\\cellx14000\\pard\\intbl a\\cell b\\cell\\row")
            << "widths 7000,7000 | 0,0 1x1 | 0,1 1x1"
            << "[cell]a[cell]b[end]after";
    }

    // Each property as read, and the same again from the document the builder makes of it, from
    // our file of that and from our file of our reading of that file, which is the same bytes.
    void reading()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, table);
        QFETCH(QString, text);
        const RichText read = rtf::readRtf(rtf);
        QCOMPARE(markedText(read), text);
        // A failed comparison leaves the function, so the count has to be checked before the first
        // table is indexed.
        QCOMPARE(read.tables.size(), size_t(1));
        QCOMPARE(described(read.tables[0]), table);

        const RichText shown = shownAndReadBack(read);
        QCOMPARE(described(shown.tables.at(0)), table);
        // Compares the tables themselves, which also catches a difference that described() does
        // not print.
        QVERIFY(shown.tables == read.tables);
        const QByteArray written = rtf::writeRtf(shown);
        const RichText reread = shownAndReadBack(rtf::readRtf(written));
        QCOMPARE(described(reread.tables.at(0)), table);
        QCOMPARE(markedText(reread), text);
        // Writing has to reach a fixed point: a second save of the same content may not change a
        // byte, or a file would drift a little with every save.
        QCOMPARE(rtf::writeRtf(reread), written);
    }

    // Merges down that the text and the grid could take apart: the document holds the cells
    // that were read, no more, and does not break.
    void mergeDownUnderAMergeDown_data()
    {
        // There is no expected output, since these inputs are broken on purpose: words without
        // numbers, rows without cells, an unclosed group. The test compares the reader's result
        // with itself after the trip through a document.
        QTest::addColumn<QByteArray>("rtf");
        QTest::newRow("two rows of \\clvmrg") << QByteArray("\\clvmrg\\cellx\\intbl\\row\\row");
        QTest::newRow("two rows of \\clvmrg with text")
            << QByteArray("{\\rtf1\\trowd\\clvmrg\\cellx1000\\pard\\intbl a\\cell\\row"
                          "\\trowd\\clvmrg\\cellx1000\\pard\\intbl b\\cell\\row}");
        QTest::newRow("a merge down into a row that ends without its cells")
            << QByteArray("\\clvmrg\\cellx\\cell q\\row\\row");
        QTest::newRow("a row ended before its cell, then a merge down into it")
            << QByteArray("\\trowd\\clvmgf\\cellx\\row\\trowd\\clvmrg\\cellx\\cell q");
        QTest::newRow("a short row that a merge down ends, under a longer row")
            << QByteArray("\\cellx1\\clvmrg\\cellx\\cell\\intbl\\cell{l\\row\\cell e");
    }

    void mergeDownUnderAMergeDown()
    {
        QFETCH(QByteArray, rtf);
        const RichText read = rtf::readRtf(rtf);
        // The marks are part of the text, so a cell the document adds or drops shows up as a
        // difference here.
        QCOMPARE(markedText(shownAndReadBack(read)), markedText(read));
    }

    // Rows whose cells' edges together make more columns than a reader keeps edges of in a row
    // are written a place for each cell, not for each column, and the cells above that span down
    // side by side one place: they read back with their cells, merges and properties.
    void rowsOfMoreColumnsThanAReaderKeepsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QStringList>("cells"); // some of the cells, as described() gives them
        // Each after the merge word given.
        const auto edges = [](int count, int step, int offset, const QByteArray &merge = {}) {
            // With count 3, step 10 and offset 1000 this writes \cellx1010\cellx1020\cellx1030,
            // each preceded by the merge word if one is given.
            QByteArray words;
            for (int cell = 1; cell <= count; ++cell)
                words += merge + "\\cellx" + QByteArray::number(step * cell + offset);
            return words;
        };
        // The space ends the control word before it and is not part of the cell's text, which is
        // just "c".
        const auto cells = [](int count) {
            return QByteArray(" c\\cell").repeated(count);
        };
        // Both rows end at 8000: a cell filled up to the table's end has no edge before it.
        const QByteArray alternating = "\\trowd" + edges(39, 200, -100) + "\\cellx8000\\pard\\intbl"
                                       + cells(40) + "\\row\\trowd" + edges(40, 200, 0)
                                       + "\\pard\\intbl" + cells(40) + "\\row";
        // The first row's edges run 100, 300 to 7700 and then 8000, the second's 200, 400 to 8000,
        // which makes 79 different edges. The first row's last cell goes from 7700 to 8000 across
        // the second's edge at 7800, hence column 77 with a span of two; the second row's last
        // cell is column 78.
        QTest::newRow("two rows of 40 cells whose edges alternate")
            << alternating << QStringList{"0,0 1x1", "0,77 1x2", "1,78 1x1"};
        // A wide cell and merges down after it, then cells under the wide one and the first
        // merge's continuation.
        const auto underMerges = [&](int merges, int count) {
            // For two merges and 63 cells the upper row has edges at 1000, 1010 and 1020, and the
            // lower one at 10 to 620, 1000 and 1010. That makes 65 columns, with the merges at 63
            // and 64. The lower row defines a continuation for the first merge alone.
            return "\\trowd\\cellx1000" + edges(merges, 10, 1000, "\\clvmgf") + "\\pard\\intbl"
                   + cells(merges + 1) + "\\row\\trowd" + edges(count - 1, 10, 0)
                   + "\\cellx1000\\clvmrg\\cellx1010\\pard\\intbl" + cells(count) + "\\cell\\row";
        };
        QTest::newRow("63 cells beside a merge down, and the one the grid continues after it")
            << underMerges(2, 63) << QStringList{"0,63 2x1", "0,64 2x1"};
        QTest::newRow("a merge down after a row's 64 cells")
            << underMerges(1, 64) << QStringList{"0,64 2x1", "1,63 1x1"};
        // A nested row's definition follows its cells, so that they are read before it says which
        // of them are covered.
        QTest::newRow("a merge down after a nested row's 64 cells") << QByteArray(
            "\\trowd\\cellx9000\\pard\\intbl outer\\par\\pard\\intbl\\itap2 p\\nestcell"
            " m\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\clvmgf\\cellx1010"
            "\\nestrow}\\pard\\intbl\\itap2"
            + QByteArray(" c\\nestcell").repeated(64) + "\\nestcell{\\*\\nesttableprops\\trowd"
            + edges(63, 10, 0) + "\\cellx1000\\clvmrg\\cellx1010\\nestrow}\\pard\\intbl\\cell\\row")
                                                                    << QStringList{"0,64 2x1",
                                                                                   "1,63 1x1"};
        // The 61 narrow edges and those at 1000, 1010, 1020 and 2000 make 65 columns. The merge at
        // column 62 ends after the second row, where "s" takes its place, while the one at column
        // 63 goes on through the third. The blue background on the last cells shows whether
        // properties still land on the right cell once covered ones are skipped.
        QTest::newRow("merges down side by side between cells, one ending before the other")
            << QByteArray("\\trowd\\cellx1000\\clvmgf\\cellx1010\\clvmgf\\cellx1020\\cellx2000"
                          "\\pard\\intbl p\\cell m\\cell n\\cell t\\cell\\row\\trowd"
                          + edges(61, 10, 0)
                          + "\\cellx1000\\clvmrg\\cellx1010\\clvmrg\\cellx1020\\clcbpat2"
                            "\\cellx2000\\pard\\intbl"
                          + cells(62) + "\\cell\\cell u\\cell\\row\\trowd" + edges(61, 10, 0)
                          + "\\cellx1000\\cellx1010\\clvmrg\\cellx1020\\clcbpat2\\cellx2000"
                            "\\pard\\intbl"
                          + cells(62) + " s\\cell\\cell v\\cell\\row")
            << QStringList{"0,62 2x1",
                           "0,63 3x1",
                           "1,64 1x1 background #0000ff fill #0000ff",
                           "2,62 1x1",
                           "2,64 1x1 background #0000ff fill #0000ff"};
        // The third row's cell stands between the first row's 63 merges down and the second's.
        const QByteArray covered = QByteArray("\\cell").repeated(63);
        // The columns are 63, then one, then 63 more: 127. The first group spans all three rows.
        // The second starts in row 1 at column 64 and its last cell, at column 126, is expected to
        // reach row 2 as well, though that row defines just two continuations. "z" has to stay at
        // column 63 between them.
        QTest::newRow("a cell between 126 that merges down from the rows above cover")
            << QByteArray("\\trowd" + edges(63, 10, 0, "\\clvmgf") + "\\cellx1270\\pard\\intbl"
                          + cells(64) + "\\row\\trowd" + edges(63, 10, 0, "\\clvmrg") + "\\cellx640"
                          + edges(63, 10, 640, "\\clvmgf") + "\\pard\\intbl" + covered + cells(64)
                          + "\\row\\trowd" + edges(63, 10, 0, "\\clvmrg") + "\\cellx640"
                          + edges(2, 10, 640, "\\clvmrg") + "\\pard\\intbl" + covered
                          + " z\\cell\\cell\\cell\\row")
            << QStringList{"0,0 3x1", "0,62 3x1", "1,63 1x1", "1,64 2x1", "1,126 2x1", "2,63 1x1"};
    }

    void rowsOfMoreColumnsThanAReaderKeepsRoundTrip()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QStringList, cells);
        // The innermost table.
        const RichText first = shownAndReadBack(rtf::readRtf(document(rtf)));
        // Needed before back(), which must not be called on an empty vector.
        QVERIFY(!first.tables.empty());
        // Makes sure the row really exceeds the limit; with fewer columns the test would pass
        // without reaching the case it is about.
        QVERIFY(tableGrid(first.tables.back()).columns > rtf::maxTableColumns);
        // The local variable hides the function of the same name, hence the leading colons here
        // and below. Splitting at the separator lets each cell be matched as a whole entry, so
        // "0,0 1x1" does not match a cell that has further properties.
        const QStringList described = ::described(first.tables.back()).split(" | ");
        for (const QString &cell : cells)
            QVERIFY2(described.contains(cell), qPrintable(cell));
        const RichText second = shownAndReadBack(rtf::readRtf(rtf::writeRtf(first)));
        QCOMPARE(markedText(second), markedText(first));
        QCOMPARE(second.tables.size(), first.tables.size());
        // The data rows name a few cells; this compares the full list, so that cells not named
        // there are held to the same result.
        QCOMPARE(::described(second.tables.back()).split(" | "), described);
    }

    // The document shows the merges as Qt's merged cells and each cell's fill behind its text.
    void documentHoldsMergesAndFills()
    {
        platform::RichTextBox box;
        QVERIFY(box.LoadFile(fixture("libreoffice/merged-and-shaded-table.rtf"),
                             platform::FileFormat::RichText));
        QTextCursor cursor(box.document());
        // The table is expected to start at the document's second block. Outside a table
        // currentTable() returns null, which the check below catches.
        cursor.movePosition(QTextCursor::NextBlock);
        QTextTable *table = cursor.currentTable();
        QVERIFY(table);
        QCOMPARE(table->columns(), 3);
        const QTextTableCell header = table->cellAt(0, 0);
        QCOMPARE(header.columnSpan(), 2);
        QCOMPARE(header.format().background().color(), QColor("#1f3864"));
        QCOMPARE(header.firstCursorPosition().block().text(), QString("Quarter and region"));
        // cellAt() takes grid positions, and a merged cell answers for every position it covers.
        // The column 2 asked for in the third row below is therefore the grid's, counted past the
        // one this cell covers.
        QCOMPARE(table->cellAt(1, 0).rowSpan(), 2);
        QCOMPARE(table->cellAt(1, 0).firstCursorPosition().block().text(), QString("North"));
        QCOMPARE(table->cellAt(2, 2).format().background().color(), QColor("#d9e2f3"));

        // The relative widths of the second table are the text's width.
        const RichText rich = rtf::richTextOf(*box.document());
        QCOMPARE(rich.tables.size(), size_t(2));
        const std::vector<int> &widths = rich.tables[1].columnWidths;
        QCOMPARE(widths.size(), size_t(2));
        // The sum has to be exact, so rounding the separate columns may not lose a twip.
        QCOMPARE(widths[0] + widths[1], rtf::defaultTextWidthTwips);
        // The first column should be about a quarter of the text: with 9360 twips, any width from
        // 1170 up to just below 3510 rounds to 1.
        QCOMPARE(qRound(4.0 * widths[0] / rtf::defaultTextWidthTwips), 1);
    }

    // A table pasted from a web page keeps its merges, fills and padding when it is saved.
    void pastedTableIsWrittenWithItsCells()
    {
        QTextDocument pasted;
        QTextCursor cursor(&pasted);
        cursor.insertFragment(QTextDocumentFragment::fromHtml(
            "<table><tr><td colspan=2 bgcolor='#1f3864' style='padding: 6px'>head</td></tr>"
            "<tr><td rowspan=2 valign=middle>side</td><td>one</td></tr><tr><td>two</td></tr>"
            "</table>"));
        const QByteArray written = rtf::writeRtf(rtf::richTextOf(pasted));
        const RichText read = rtf::readRtf(written);
        QCOMPARE(read.tables.size(), size_t(1));
        // At 96 pixels an inch a pixel is 15 twips, so 6px of padding becomes 90 on each side. The
        // HTML gives no widths, and the two columns share the text's 9360 twips as 4680 each.
        QCOMPARE(
            described(read.tables[0]),
            QString(
                "widths 4680,4680 | 0,0 1x2 padding-t 90 padding-l 90 padding-b 90 padding-r 90 "
                "background #1f3864 fill #1f3864 | 1,0 2x1 middle | 1,1 1x1 | 2,1 1x1"));
    }

    // A pasted nested table keeps its merges across.
    void nestedTableKeepsItsMergesAcross()
    {
        QTextDocument pasted;
        QTextCursor cursor(&pasted);
        cursor.insertFragment(QTextDocumentFragment::fromHtml(
            "<table><tr><td>outer<table><tr><td colspan=2>across</td><td>c</td></tr>"
            "<tr><td>a</td><td>b</td><td>c</td></tr></table></td></tr></table>"));
        const RichText original = rtf::richTextOf(pasted);
        QCOMPARE(original.tables.size(), size_t(2));
        // The second trip starts from the file just written, so a merge that the writer leaves out
        // of the nested row's definition is missing here.
        const RichText reread = shownAndReadBack(rtf::readRtf(rtf::writeRtf(original)));
        QCOMPARE(markedText(reread), markedText(original));
        QCOMPARE(reread.tables.size(), size_t(2));
        // The nested table comes second in the list, after the one that holds it. Its three
        // columns share 9360 twips as 3120 each.
        QCOMPARE(
            described(reread.tables[1]),
            QString("widths 3120,3120,3120 | 0,0 1x2 | 0,2 1x1 | 1,0 1x1 | 1,1 1x1 | 1,2 1x1"));
    }

    // A nested row's definition follows its cells: the merges it gives take the cells they
    // cover out of the text as an outer row's do, and are written back.
    void nestedTableKeepsItsMerges_data()
    {
        // Only the nested rows are given here; the test puts them into the first cell of an outer
        // row.
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("text");
        // The nested marks stand between the outer cell's text and the next outer [cell]. The
        // second row's first \nestcell is covered from above and leaves no mark, so "c" follows
        // "b" directly.
        QTest::newRow("\\clvmgf and \\clvmrg merge down")
            << QByteArray("\\pard\\intbl\\itap2 a\\nestcell b\\nestcell{\\*\\nesttableprops\\trowd"
                          "\\clvmgf\\cellx1000\\cellx2000\\nestrow}"
                          "\\pard\\intbl\\itap2\\nestcell c\\nestcell{\\*\\nesttableprops\\trowd"
                          "\\clvmrg\\cellx1000\\cellx2000\\nestrow}")
            << "widths 1000,1000 | 0,0 2x1 | 0,1 1x1 | 1,1 1x1"
            << "[cell]outer[cell]a[cell]b[cell]c[end][cell]x[end]after";
        QTest::newRow("\\clmgf and \\clmrg merge across, what the covered cell holds goes on")
            << QByteArray("\\pard\\intbl\\itap2 a\\nestcell b\\nestcell c\\nestcell"
                          "{\\*\\nesttableprops\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000"
                          "\\cellx3000\\nestrow}")
            << "widths 1000,1000,1000 | 0,0 1x2 | 0,2 1x1"
            << "[cell]outer[cell]a[par]b[cell]c[end][cell]x[end]after";
    }

    void nestedTableKeepsItsMerges()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QString, table);
        QFETCH(QString, text);
        // The nested rows follow "outer" in the first cell, and the \cell after them ends that
        // outer cell. "x" in the second cell shows that the text returns to the outer table.
        const RichText read
            = rtf::readRtf(document("\\trowd\\cellx4000\\cellx8000\\pard\\intbl outer\\par" + rows
                                    + "\\pard\\intbl\\cell x\\cell\\row"));
        QCOMPARE(markedText(read), text);
        QCOMPARE(read.tables.size(), size_t(2));
        QCOMPARE(described(read.tables[1]), table);
        const QByteArray written = rtf::writeRtf(shownAndReadBack(read));
        const RichText reread = shownAndReadBack(rtf::readRtf(written));
        QCOMPARE(markedText(reread), text);
        QCOMPARE(described(reread.tables.at(1)), table);
        // As with outer tables, writing what was read back must give the same bytes.
        QCOMPARE(rtf::writeRtf(reread), written);
    }

    // LibreOffice finds in our Save As of its own file every fact of the tables it finds in the
    // file itself.
    void libreOfficeKeepsTheTables()
    {
        FIND_ORACLE(soffice, "soffice");
        QTemporaryDir directory;
        // The oracle writes beside the file it reads.
        const QString original = directory.filePath("original.rtf");
        // Working on a copy keeps the converter's output out of the fixtures directory; the
        // temporary directory is removed with everything in it when the test ends.
        QVERIFY(QFile::copy(fixture("libreoffice/merged-and-shaded-table.rtf"), original));
        platform::RichTextBox box;
        QVERIFY(box.LoadFile(original, platform::FileFormat::RichText));
        const QString ours = directory.filePath("ours.rtf");
        QVERIFY(box.SaveFile(ours, platform::FileFormat::RichText));
        // Both files go through the same converter, so what it changes by itself appears on both
        // sides and cancels out.
        const QString theirs = testsupport::convertedByOracle(soffice, original, "fodt");
        const QString ourConverted = testsupport::convertedByOracle(soffice, ours, "fodt");
        QVERIFY(!theirs.isEmpty() && !ourConverted.isEmpty());
        const QStringList expected = TableFacts(fileBytes(theirs)).facts();
        const QStringList found = TableFacts(fileBytes(ourConverted)).facts();
        // Without this an empty list would pass, since nothing can be lost from it.
        QVERIFY(expected.size() > 40);
        QStringList lost;
        // The comparison runs one way and ignores order: facts found in our file alone do not fail
        // the test. Losses are gathered first so that one failure names them all.
        for (const QString &fact : expected) {
            if (!found.contains(fact))
                lost << fact;
        }
        QVERIFY2(lost.isEmpty(), qPrintable("lost: " + lost.join("; ")));
    }
};

// Supplies main(). The include after it is needed because the Q_OBJECT class is defined in a
// source file, so the code moc generates for it has to be compiled in here.
QTEST_MAIN(RtfTablesTest)
#include "rtf_tables_test.moc"
