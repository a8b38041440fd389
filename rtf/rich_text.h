#pragma once

#include "rtf/document_parts.h"

#include <QByteArray>
#include <QRgb>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace rtf {

// A paragraph's alignment; the first three are the rich-text control's SelAlignment codes.
enum class ParagraphAlignment { Left = 0, Right = 1, Center = 2, Justify = 3 };

// "left", "right", "center" or "justify".
const char *alignmentName(ParagraphAlignment alignment);

// A paragraph's direction as its file states it.
enum class ParagraphDirection {
    FromText, // none stated: the paragraph's first strong character decides
    LeftToRight,
    RightToLeft
};

// The model keeps alignments as they show: left is the left edge. A file (\ql, \qr) and Qt both
// mean the start of the line by left, which is the right edge in a right-to-left paragraph. Left
// and right swapped there turn the one into the other, either way.
ParagraphAlignment mirroredAlignment(ParagraphAlignment alignment, bool rightToLeft);

enum class VerticalPosition { Normal, Superscript, Subscript };

// "normal", "super" or "sub".
const char *verticalPositionName(VerticalPosition position);

// The kind of face a font table entry asks for (\fnil, \froman, ...), which matters where the
// font itself is missing. The values are the reader's.
enum class FontFamily { Nil, Roman, Swiss, Modern, Script, Decor, Tech, Bidi };

// A font as a file's font table gives it.
struct Font
{
    QString name;        // empty: the document's default font
    QString alternative; // \falt: the font to take where this one is missing
    FontFamily family = FontFamily::Nil;

    bool operator==(const Font &) const = default;
};

size_t qHash(const Font &font, size_t seed = 0);

// How a run is underlined, one kind for each of RTF's words (\ul, \ulw, \uldb, ...), so that
// a file's kind is written back as it was read; Qt draws each as the nearest style it has.
enum class Underline : quint8 {
    None,
    Single,          // \ul
    Words,           // \ulw: the words only, not the spaces between them
    Double,          // \uldb
    Dotted,          // \uld
    Dash,            // \uldash
    DashDot,         // \uldashd
    DashDotDot,      // \uldashdd
    LongDash,        // \ulldash
    Thick,           // \ulth
    ThickDotted,     // \ulthd
    ThickDash,       // \ulthdash
    ThickDashDot,    // \ulthdashd
    ThickDashDotDot, // \ulthdashdd
    ThickLongDash,   // \ulthldash
    Wave,            // \ulwave
    HeavyWave,       // \ulhwave
    DoubleWave,      // \ululdbwave
};

enum class Capitals : quint8 {
    None,
    Small, // \scaps
    All    // \caps
};

// The character formatting the reader and writer carry: what a QTextDocument can hold of it.
struct CharacterFormat
{
    bool bold = false;
    bool italic = false;
    Underline underline = Underline::None;
    bool strike = false;
    VerticalPosition vertical = VerticalPosition::Normal;
    Font font;
    double pointSize = 12;
    std::optional<QRgb> color;      // std::nullopt: the automatic text colour
    std::optional<QRgb> background; // highlight or shading; std::nullopt: none
    QString link;                   // the target of a hyperlink; empty: not a link
    int image = -1;                 // >= 0: the character (U+FFFC) is RichText::images[image]
    int style = -1; // >= 0: the run has the character style RichText::stylesAndInfo.styles[style]
    int note = -1;  // >= 0: the characters are the mark of RichText::notes[note], its number
    std::optional<QRgb> underlineColor; // \ulc; std::nullopt: the text's colour
    Capitals capitals = Capitals::None;
    bool hidden = false;    // \v: kept and written, not shown
    int spacingTwips = 0;   // \expndtw (\expnd in quarter points): added after each letter
    int scalePercent = 100; // \charscalex: the letters' width
    // Windows language ids as \lang (other text), \langfe (East Asian text) and \langnp (which
    // Word writes beside \lang) state them; 0: none stated.
    int language = 0;
    int eastAsianLanguage = 0;
    int languageNp = 0;

    bool operator==(const CharacterFormat &) const = default;
};

size_t qHash(const CharacterFormat &format, size_t seed = 0);

struct TextRun
{
    qsizetype length = 0;
    int format = 0; // index into RichText::formats

    bool operator==(const TextRun &) const = default;
};

enum class ListStyle {
    Disc,
    Circle,
    Square,
    Decimal,
    LowerAlpha,
    UpperAlpha,
    LowerRoman,
    UpperRoman
};

// One numbered or bulleted list at one nesting level, as a QTextList is: its items count on
// from one list paragraph to the next, whatever stands between them.
struct List
{
    ListStyle style = ListStyle::Disc;
    int level = 0; // 0: not nested

    bool operator==(const List &) const = default;
};

enum class TabKind { Left, Right, Center, Decimal, Bar };

// What fills the room before the text a tab takes to its stop.
enum class TabLeader { None, Dots, MiddleDots, Hyphens, Underline, ThickLine, Equals };

struct TabStop
{
    int position = 0; // twips from the text's left margin
    TabKind kind = TabKind::Left;
    TabLeader leader = TabLeader::None;

    bool operator==(const TabStop &) const = default;
};

// The spacing, indents, tab stops and page flow of a paragraph, as a file or a style gives them;
// every default means that nothing was said. Lengths are in twips. The start and the end are the
// sides its lines start and end at, the left and the right unless it reads right to left, as
// \li and \ri are for Word and LibreOffice.
struct ParagraphFormat
{
    int startIndent = 0;
    int endIndent = 0;
    int firstLineIndent = 0; // from the start indent
    int spaceBefore = 0;
    int spaceAfter = 0;
    // \sbauto, \saauto: the space is the writer's own choice, which other readers take as the
    // space given beside it.
    bool autoSpaceBefore = false;
    bool autoSpaceAfter = false;
    // As \sl and \slmult give it: 0 single; above 0 at least so many twips, or with
    // lineSpacingMultiple so many 240ths of a single line; below 0 exactly minus so many twips.
    int lineSpacing = 0;
    bool lineSpacingMultiple = false;
    std::vector<TabStop> tabs; // by position
    bool pageBreakBefore = false;
    bool keepTogether = false;
    bool keepWithNext = false;
    std::optional<bool> widowControl; // std::nullopt: the reader's default

    bool operator==(const ParagraphFormat &) const = default;
};

struct Paragraph
{
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    int list = -1; // index into RichText::lists; -1: not a list item
    ParagraphDirection direction = ParagraphDirection::FromText;
    ParagraphFormat format{};
    int style = -1;       // index into RichText::stylesAndInfo.styles; -1: none
    int headingLevel = 0; // 1 to 9, as \outlinelevel 0 to 8 or a heading style gives it; 0: none
    int section = 0;      // index into RichText::sections, where there are any

    bool operator==(const Paragraph &) const = default;
};

enum class BorderStyle { None, Single, Double, Dotted, Dashed };

// One side of a cell's border as the file states it.
struct CellBorder
{
    BorderStyle style = BorderStyle::Single;
    int widthTwips = 0;
    std::optional<QRgb> color; // std::nullopt: the automatic colour

    bool operator==(const CellBorder &) const = default;
};

enum class CellVerticalAlignment { Top, Center, Bottom };

// The sides of a cell, in the order of the arrays below.
enum CellSide { TopSide, LeftSide, BottomSide, RightSide };

// A cell's own properties; what the file leaves unsaid is std::nullopt. The table's grid (one
// half-point line in the automatic colour, which is also what Word states for it) is no border
// of the cell's own.
struct TableCell
{
    int columnSpan = 1;
    int rowSpan = 1;
    std::array<std::optional<CellBorder>, 4> borders;
    std::array<std::optional<int>, 4> paddingTwips;
    // The fill is the pattern colour over the background, `shading` ten-thousandths of it.
    std::optional<QRgb> background;
    std::optional<QRgb> patternColor;
    int shading = 0;
    CellVerticalAlignment verticalAlignment = CellVerticalAlignment::Top;

    bool operator==(const TableCell &) const = default;
};

enum class RowAlignment { Left, Center, Right };

struct TableRow
{
    int heightTwips = 0; // \trrh: at least this high, or exactly -heightTwips; 0: as the text needs
    int leftTwips = 0;   // where the row starts, from the left margin
    RowAlignment alignment = RowAlignment::Left;
    // Half the space between cells' texts (\trgaph); std::nullopt: none stated, which readers
    // take as none.
    std::optional<int> gapTwips;

    bool operator==(const TableRow &) const = default;
};

enum class StyleKind { Paragraph, Character, Table };

// A style of the file's style sheet: its name and what it gives the paragraphs or runs that take
// it, kept so that they are written with it and other word processors show it again.
struct Style
{
    StyleKind kind = StyleKind::Paragraph;
    int number = 0; // \sN, \csN or \tsN as the file numbers it
    QString name;
    std::optional<int> basedOn; // \sbasedon, \snext: numbers of other styles
    std::optional<int> next;
    bool additive = false; // a character style adds to the run's formatting
    // What the style gives: a paragraph style both, a character style its character formatting.
    Paragraph paragraph; // its list is none: the style's own is `list`
    CharacterFormat character;
    std::optional<List> list; // a paragraph style's paragraphs are items of such a list
    // What a table style gives the rows and cells of its tables.
    TableRow row;
    TableCell cell;

    bool operator==(const Style &) const = default;
};

// A moment of the document's history as \creatim and its kin give it; 0 where the file gives no
// part.
struct DocumentTime
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool isSet() const { return year != 0; }
    bool operator==(const DocumentTime &) const = default;
};

// The document's properties (\info), as its file gives them: empty where it gives none.
struct DocumentInfo
{
    QString title;
    QString subject;
    QString author;
    QString manager;
    QString company;
    QString operatorName; // the last to change it
    QString category;
    QString keywords;
    QString comment;         // \comment
    QString documentComment; // \doccomm
    QString hyperlinkBase;
    DocumentTime created;
    DocumentTime revised;
    DocumentTime printed;
    DocumentTime backedUp;
    std::optional<int> version;        // \version
    std::optional<int> editingMinutes; // \edmins

    bool operator==(const DocumentInfo &) const = default;
};

// The languages text takes where its runs state none, as Windows language identifiers.
struct DefaultLanguages
{
    std::optional<int> language;    // \deflang
    std::optional<int> eastAsian;   // \deflangfe
    std::optional<int> rightToLeft; // \adeflang

    bool operator==(const DefaultLanguages &) const = default;
};

// What the document holds beside its text: its style sheet, its properties and its default
// languages.
struct StylesAndInfo
{
    std::vector<Style> styles;
    DocumentInfo info;
    DefaultLanguages languages;

    bool operator==(const StylesAndInfo &) const = default;
};

// A table as QTextDocument lays it into the text: a cell-start mark (U+FDD0) before each cell,
// the first of them at start, and a table-end mark (U+FDD1) after the last cell. A nested
// table's marks stand inside a cell of the outer one. A cell that a merged cell covers has no
// mark.
struct Table
{
    qsizetype start = 0;
    // Cells that start in each row, in text order; a row with fewer cells than the widest is
    // filled up.
    std::vector<int> cellsPerRow;
    // Per column of the grid, in twips; 0 where the file gives no width.
    std::vector<int> columnWidths;
    // Per cell in text order and per row; missing ones have no properties of their own.
    std::vector<TableCell> cells;
    std::vector<TableRow> rows;

    bool operator==(const Table &) const = default;
};

// The text width of a letter page with one-inch margins: where a document gives no width.
inline constexpr int defaultTextWidthTwips = 9360;

// Where a table's cells stand in its grid, in text order.
struct TableGrid
{
    struct Cell
    {
        int row = 0;
        int column = 0;
        int rowSpan = 1;
        int columnSpan = 1;
    };
    int rows = 1;
    int columns = 1;
    std::vector<Cell> cells;
};

// Each row's cells take the columns left free by the cells above that span into it; the last
// cell of a row that ends short of the widest spans the rest, as other word processors show it.
TableGrid tableGrid(const Table &table);

// The fill a cell shows; std::nullopt: none.
std::optional<QRgb> cellFill(const TableCell &cell);

enum class ImageKind { Png, Jpeg };

// A picture as its file holds it, so that it is written back as it was read.
struct Image
{
    ImageKind kind = ImageKind::Png;
    QByteArray data;
    int widthTwips = 0; // the shown size
    int heightTwips = 0;

    bool operator==(const Image &) const = default;
};

// Marks in RichText::text, the same characters QTextDocument::toRawText gives.
inline constexpr char16_t cellStartMark = 0xFDD0;
inline constexpr char16_t tableEndMark = 0xFDD1;
inline constexpr char16_t imageMark = 0xFFFC;

// A document between its file form and a QTextDocument: parsing completes into this before the
// control's content is touched, so a load either replaces the document or leaves it alone.
struct RichText
{
    // Paragraphs separated by QChar::ParagraphSeparator or the table marks, line breaks as
    // QChar::LineSeparator, pictures as imageMark.
    QString text;
    std::vector<CharacterFormat> formats;
    // Consecutive runs that cover text, separators included, each with a format index.
    std::vector<TextRun> runs;
    // One per paragraph: one more than the separators and table marks in text.
    std::vector<Paragraph> paragraphs{Paragraph()};
    std::vector<List> lists;
    std::vector<Table> tables; // in the order of their starts
    std::vector<Image> images;
    Font defaultFont;
    StylesAndInfo stylesAndInfo;
    PageSetup page;
    // Empty where the file states no sections: the document is then one, with a reader's defaults.
    std::vector<Section> sections;
    std::vector<Note> notes;

    bool operator==(const RichText &) const = default;
};

// Whether c ends a paragraph: a paragraph separator or a table mark.
inline bool isParagraphEnd(QChar c)
{
    return c == QChar::ParagraphSeparator || c == cellStartMark || c == tableEndMark;
}

// Whether the character is Han, kana, hangul or bopomofo, which word processors give East Asian
// fonts of their own (\dbch).
bool isEastAsian(char32_t c);

// "i", "ii", "iv", ...: how notes and lists count in lower-case roman numerals.
QString romanNumeral(int number);

// The text as the control's Text shows it: paragraph and line breaks and table ends as "\n", a
// cell start as "\t", or "\n" where the cell starts a row; one character for one.
QString plainText(const RichText &text);

} // namespace rtf
