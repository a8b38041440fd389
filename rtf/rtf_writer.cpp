#include "rtf/rtf_writer.h"

#include "rtf/document_styles.h"
#include "rtf/field_instruction.h"
#include "rtf/rtf_control_words.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace rtf {

namespace {

// The indent of one list level, also used as the hanging indent that holds the marker.
constexpr int listIndentTwips = 360;
constexpr int listLevels = 9;
// Hex digits in a line of picture data, so 64 bytes of the image.
constexpr int hexLineLength = 128;

// The colours \highlight stands for in Word; other backgrounds are written as shading.
constexpr QRgb highlightColors[] = {
    0x000000,
    0x0000FF,
    0x00FFFF,
    0x00FF00,
    0xFF00FF,
    0xFF0000,
    0xFFFF00,
    0xFFFFFF,
    0x000080,
    0x008080,
    0x008000,
    0x800080,
    0x800000,
    0x808000,
    0x808080,
    0xC0C0C0,
};

bool isHighlightColor(QRgb color)
{
    // The mask drops the alpha byte: QRgb is 0xAARRGGBB, and the table holds colours without
    // alpha.
    return std::find(std::begin(highlightColors), std::end(highlightColors), color & 0xFFFFFF)
           != std::end(highlightColors);
}

struct WrittenFormat
{
    bool bold = false;
    bool italic = false;
    Underline underline = Underline::None;
    bool strike = false;
    VerticalPosition vertical = VerticalPosition::Normal;
    int font = -1;
    int halfPoints = -1;
    int color = 0;
    int background = 0;     // colour table index; 0: none
    bool highlight = false; // the background is written as \highlight, not \chcbpat
    int underlineColor = 0; // colour table index; 0: the text's colour
    Capitals capitals = Capitals::None;
    bool hidden = false;
    int spacingTwips = 0;
    int scalePercent = 100;
    int language = 0;
    int eastAsianLanguage = 0;
    int languageNp = 0;
    int style = -1; // the character style's index in the styles; -1: none

    bool operator==(const WrittenFormat &) const = default;
};

// What a reader starts from outside any group: the default font at 12 points.
constexpr WrittenFormat plainFormat = {.font = 0, .halfPoints = 24};

const char *fontFamilyWord(FontFamily family)
{
    switch (family) {
    case FontFamily::Nil:
        return "fnil";
    case FontFamily::Roman:
        return "froman";
    case FontFamily::Swiss:
        return "fswiss";
    case FontFamily::Modern:
        return "fmodern";
    case FontFamily::Script:
        return "fscript";
    case FontFamily::Decor:
        return "fdecor";
    case FontFamily::Tech:
        return "ftech";
    case FontFamily::Bidi:
        return "fbidi";
    }
    return "fnil";
}

// The word before \tx for the kind of stop: none for a left one, and a bar's is \tb itself.
const char *tabKindWord(TabKind kind)
{
    switch (kind) {
    case TabKind::Right:
        return "tqr";
    case TabKind::Center:
        return "tqc";
    case TabKind::Decimal:
        return "tqdec";
    default:
        return nullptr;
    }
}

const char *tabLeaderWord(TabLeader leader)
{
    switch (leader) {
    case TabLeader::Dots:
        return "tldot";
    case TabLeader::MiddleDots:
        return "tlmdot";
    case TabLeader::Hyphens:
        return "tlhyph";
    case TabLeader::Underline:
        return "tlul";
    case TabLeader::ThickLine:
        return "tlth";
    case TabLeader::Equals:
        return "tleq";
    case TabLeader::None:
        break;
    }
    return nullptr;
}

// The number Word's \levelnfc gives the style.
int levelNumberFormat(ListStyle style)
{
    switch (style) {
    case ListStyle::Decimal:
        return 0;
    case ListStyle::UpperRoman:
        return 1;
    case ListStyle::LowerRoman:
        return 2;
    case ListStyle::UpperAlpha:
        return 3;
    case ListStyle::LowerAlpha:
        return 4;
    default:
        return 23;
    }
}

// The bullet used both in the list definition and in the marker text, so that readers with and
// without lists show the same one.
char16_t bulletCharacter(ListStyle style)
{
    switch (style) {
    case ListStyle::Circle:
        return 0x25E6;
    case ListStyle::Square:
        return 0x25AA;
    default:
        return 0x2022;
    }
}

// The marker of the item with the number, as a reader without lists shows it.
QString listMarker(ListStyle style, int number)
{
    QString marker;
    switch (style) {
    case ListStyle::Decimal:
        marker = QString::number(number);
        break;
    case ListStyle::LowerAlpha:
    case ListStyle::UpperAlpha:
        // Letters count without a zero, hence the n - 1: 26 gives z, 27 gives aa, and 28 gives b
        // first, then (28 - 1) / 26 = 1, which puts an a before it: ab.
        for (int n = number; n > 0; n = (n - 1) / 26)
            marker.prepend(QChar(u'a' + (n - 1) % 26));
        break;
    case ListStyle::LowerRoman:
    case ListStyle::UpperRoman:
        marker = romanNumeral(number);
        break;
    default:
        return QString(QChar(bulletCharacter(style)));
    }
    if (style == ListStyle::UpperAlpha || style == ListStyle::UpperRoman)
        marker = marker.toUpper();
    return marker + u'.';
}

// The font, colour and list tables, which a document shares with its headers, footers and notes.
struct Tables
{
    std::vector<Font> fonts;
    QHash<Font, int> fontIndexes;
    std::vector<QRgb> colors;
    QHash<QRgb, int> colorIndexes;
    std::vector<List> lists;
};

const char *underlineWord(Underline kind)
{
    switch (kind) {
    case Underline::None:
    case Underline::Single:
        return "ul";
    case Underline::Words:
        return "ulw";
    case Underline::Double:
        return "uldb";
    case Underline::Dotted:
        return "uld";
    case Underline::Dash:
        return "uldash";
    case Underline::DashDot:
        return "uldashd";
    case Underline::DashDotDot:
        return "uldashdd";
    case Underline::LongDash:
        return "ulldash";
    case Underline::Thick:
        return "ulth";
    case Underline::ThickDotted:
        return "ulthd";
    case Underline::ThickDash:
        return "ulthdash";
    case Underline::ThickDashDot:
        return "ulthdashd";
    case Underline::ThickDashDotDot:
        return "ulthdashdd";
    case Underline::ThickLongDash:
        return "ulthldash";
    case Underline::Wave:
        return "ulwave";
    case Underline::HeavyWave:
        return "ulhwave";
    case Underline::DoubleWave:
        return "ululdbwave";
    }
    return "ul";
}

class Writer
{
public:
    Writer(const RichText &text, std::atomic<qsizetype> *charactersWritten)
        : m_text(text)
        , m_styles(text.stylesAndInfo.styles)
        , m_tablesOf(&m_ownTables)
        , m_defaultFont(text.defaultFont)
        , m_listItems(text.lists.size(), 0)
        , m_charactersWritten(charactersWritten)
    {}

    QByteArray write();

private:
    // A header, footer or note of the document that `outer` writes, in outer's tables.
    Writer(const RichText &text, Writer &outer)
        : m_text(text)
        , m_styles(outer.m_styles)
        , m_tablesOf(outer.m_tablesOf)
        , m_defaultFont(outer.m_defaultFont)
        , m_listItems(text.lists.size(), 0)
        , m_inner(true)
    {}

    // A place in a row's definition, one column wide: a cell of the text, or one that the cell
    // of the text it is merged into covers.
    struct Slot
    {
        size_t cell = 0; // in text order
        bool covered = false;
        bool mergedAcross = false;
        bool mergedDown = false;
        int columns = 1; // the columns the place takes
    };
    struct OpenTable
    {
        const Table *table = nullptr;
        TableGrid grid;
        std::vector<std::vector<Slot>> slots; // per row, left to right
        size_t row = 0;
        size_t slot = 0;
    };

    void header();
    int fontIndex(const Font &font);
    int colorIndex(QRgb color);
    void takeFormats();
    Writer &innerWriter(const RichText &text);
    void listTable();
    void statedWords(std::initializer_list<std::pair<const char *, std::optional<int>>> words);
    void pageSetup();
    void sectionOf(const Paragraph &paragraph);
    void sectionStart(size_t section);
    void headerFooter(const HeaderFooter &part);
    void noteMark(const Note &note);
    QByteArray innerBody(const RichText &text);
    void styleSheet();
    void info();
    void infoText(const char *destination, const QString &text);
    void infoTime(const char *destination, const DocumentTime &time);
    const Style *style(int index, StyleKind kind) const;
    void body();
    const Paragraph &paragraph(size_t index) const;
    void paragraphStart();
    void paragraphProperties(const Paragraph &current);
    void paragraphFormat(const ParagraphFormat &format, bool rightToLeft);
    void mark(QChar mark, qsizetype position);
    void tableStart();
    void nextCell();
    void coveredCells(bool tableEnds);
    void tableEnd();
    void cellEnd();
    void rowEnd();
    void rowDefinition();
    void rowProperties(const TableRow &row);
    void cellDefinition(const TableCell &cell);
    void paddingAndFill(const TableCell &cell,
                        const char *const (&paddings)[4][2],
                        const std::array<const char *, 3> &fill);
    void border(const CellBorder &border);
    void tableStyle(const Style &style);
    void takeCellColors(const TableCell &cell);
    void picture(const Image &image);
    void linkChange(const QString &link);
    void formatChange(const WrittenFormat &wanted, bool eastAsian);
    void characterProperties(const WrittenFormat &wanted, bool eastAsian);
    void runEnd();
    void character(char16_t character);
    void word(const char *name);
    void word(const char *name, int parameter);
    void number(int value);
    void escapedText(QStringView text);

    const RichText &m_text;
    const std::vector<Style> &m_styles; // the document's, which its headers and notes take
    QByteArray m_out;
    Tables m_ownTables;
    Tables *m_tablesOf = nullptr; // the document's, which are outer's for a header or a note
    Font m_defaultFont;
    std::vector<WrittenFormat> m_formats; // per RichText::formats, then per style
    std::vector<int> m_listItems;         // items written so far, per list
    int m_firstList = 0;                  // the index of the text's first list in the tables
    std::vector<int> m_styleLists;        // per style, its list's index in the tables; -1: none
    bool m_inner = false;                 // a header, footer or note, whose own notes are left out
    bool m_lastParagraphMark = true;      // the text ends with \par
    std::atomic<qsizetype> *m_charactersWritten = nullptr;
    // The writers of the headers, footers and notes, in the order their texts were met.
    std::vector<std::unique_ptr<Writer>> m_innerWriters;
    QHash<const RichText *, Writer *> m_writerOf;
    std::optional<size_t> m_section; // the section whose paragraphs are being written
    std::vector<OpenTable> m_tables;
    size_t m_nextTable = 0;
    size_t m_paragraph = 0;
    qsizetype m_paragraphStart = 0;
    WrittenFormat m_written = plainFormat; // the open run's; plainFormat: no run's group is open
    bool m_writtenEastAsian = false;       // the open run's font is stated for East Asian text
    QString m_link;                        // the hyperlink whose field is open
    bool m_wordOpen = false;               // a control word was written that text must not run into
};

QByteArray Writer::write()
{
    // A guess at the size that saves most regrowth for plain text; pictures and heavy formatting
    // grow the array further.
    m_out.reserve(m_text.text.size() + m_text.text.size() / 4 + 1024);
    header();
    body();
    m_out.append('}');
    return std::move(m_out);
}

int Writer::fontIndex(const Font &font)
{
    Tables &tables = *m_tablesOf;
    auto it = tables.fontIndexes.constFind(font);
    if (it == tables.fontIndexes.cend()) {
        tables.fonts.push_back(font);
        it = tables.fontIndexes.insert(font, int(tables.fonts.size() - 1));
    }
    return *it;
}

int Writer::colorIndex(QRgb color)
{
    Tables &tables = *m_tablesOf;
    auto it = tables.colorIndexes.constFind(color);
    if (it == tables.colorIndexes.cend()) {
        tables.colors.push_back(color);
        it = tables.colorIndexes.insert(color, int(tables.colors.size()));
    }
    return *it;
}

// The writer of a header's, a footer's or a note's text, which takes its formats and lists into
// the tables now, before they are written.
Writer &Writer::innerWriter(const RichText &text)
{
    if (Writer *known = m_writerOf.value(&text))
        return *known;
    m_innerWriters.push_back(std::unique_ptr<Writer>(new Writer(text, *this)));
    Writer &inner = *m_innerWriters.back();
    inner.takeFormats();
    m_writerOf.insert(&text, &inner);
    return inner;
}

// The font and colour tables hold what the formats use, the default font first as \f0, and
// those of the headers, footers and notes.
void Writer::header()
{
    fontIndex(m_defaultFont);
    takeFormats();
    for (const Section &section : m_text.sections) {
        for (const HeaderFooter &part : section.headersFooters)
            innerWriter(part.text.text());
    }
    // A note's last paragraph has no mark of its own: LibreOffice would add an empty one.
    for (const Note &note : m_text.notes)
        innerWriter(note.text.text()).m_lastParagraphMark = false;
    // A style's list is the first of the text's that is alike, as its paragraphs' mostly is.
    for (const Style &style : m_styles) {
        int index = -1;
        if (style.list) {
            std::vector<List> &lists = m_tablesOf->lists;
            index = int(std::find(lists.begin(), lists.end(), *style.list) - lists.begin());
            if (size_t(index) == lists.size())
                lists.push_back(*style.list);
        }
        m_styleLists.push_back(index);
        takeCellColors(style.cell);
    }
    const std::vector<Font> &fonts = m_tablesOf->fonts;
    const std::vector<QRgb> &colors = m_tablesOf->colors;

    m_out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0");
    const DefaultLanguages &languages = m_text.stylesAndInfo.languages;
    if (languages.language)
        word("deflang", *languages.language);
    if (languages.eastAsian)
        word("deflangfe", *languages.eastAsian);
    if (languages.rightToLeft)
        word("adeflang", *languages.rightToLeft);
    m_out.append("{\\fonttbl");
    for (size_t i = 0; i < fonts.size(); ++i) {
        m_out.append("{");
        word("f", int(i));
        word(fontFamilyWord(fonts[i].family));
        word("fcharset", 0);
        // A semicolon would end the name early.
        escapedText(QString(fonts[i].name).remove(u';'));
        if (!fonts[i].alternative.isEmpty()) {
            m_out.append("{\\*");
            word("falt");
            escapedText(QString(fonts[i].alternative).remove(u';'));
            m_out.append('}');
        }
        m_out.append(";}");
        m_wordOpen = false;
    }
    m_out.append("}\n{\\colortbl;");
    for (const QRgb color : colors) {
        word("red", qRed(color));
        word("green", qGreen(color));
        word("blue", qBlue(color));
        m_out.append(';');
        m_wordOpen = false;
    }
    m_out.append("}\n");
    styleSheet();
    listTable();
    info();
    pageSetup();
    word("uc", 1);
}

// How the text's formats are written, their fonts and colours taken into the tables; and its
// lists, numbered after those taken before.
void Writer::takeFormats()
{
    m_firstList = int(m_tablesOf->lists.size());
    m_tablesOf->lists.insert(m_tablesOf->lists.end(), m_text.lists.begin(), m_text.lists.end());
    // A style's character properties are written as a format's are.
    std::vector<CharacterFormat> formats = m_text.formats;
    for (const Style &style : m_styles)
        formats.push_back(style.character);
    for (const CharacterFormat &format : formats) {
        WrittenFormat written;
        written.bold = format.bold;
        written.italic = format.italic;
        written.underline = format.underline;
        written.strike = format.strike;
        written.vertical = format.vertical;
        written.font = fontIndex(format.font.name.isEmpty() ? m_defaultFont : format.font);
        written.halfPoints = std::clamp(int(std::lround(format.pointSize * 2)), 1, 3276);
        if (format.color)
            written.color = colorIndex(*format.color);
        if (format.background) {
            written.background = colorIndex(*format.background);
            written.highlight = isHighlightColor(*format.background);
        }
        if (format.underlineColor)
            written.underlineColor = colorIndex(*format.underlineColor);
        written.capitals = format.capitals;
        written.hidden = format.hidden;
        written.spacingTwips = format.spacingTwips;
        written.scalePercent = format.scalePercent;
        written.language = format.language;
        written.eastAsianLanguage = format.eastAsianLanguage;
        written.languageNp = format.languageNp;
        m_formats.push_back(written);
    }
    for (size_t i = 0; i < m_text.formats.size(); ++i) {
        if (style(m_text.formats[i].style, StyleKind::Character))
            m_formats[i].style = m_text.formats[i].style;
    }
    for (const Table &table : m_text.tables) {
        for (const TableCell &cell : table.cells)
            takeCellColors(cell);
    }
}

void Writer::takeCellColors(const TableCell &cell)
{
    for (const std::optional<CellBorder> &border : cell.borders) {
        if (border && border->color)
            colorIndex(*border->color);
    }
    for (const std::optional<QRgb> &color : {cell.background, cell.patternColor}) {
        if (color)
            colorIndex(*color);
    }
}

// One list definition and override for each list, its style at every level.
void Writer::listTable()
{
    const std::vector<List> &lists = m_tablesOf->lists;
    if (lists.empty())
        return;
    m_out.append("{\\*\\listtable");
    for (size_t i = 0; i < lists.size(); ++i) {
        const ListStyle style = lists[i].style;
        const int format = levelNumberFormat(style);
        m_out.append("\n{");
        word("list");
        word("listtemplateid", int(i) + 1);
        for (int level = 0; level < listLevels; ++level) {
            m_out.append("{");
            word("listlevel");
            word("levelnfc", format);
            word("levelnfcn", format);
            word("leveljc", 0);
            word("levelfollow", 0);
            word("levelstartat", 1);
            m_out.append("{\\leveltext");
            if (format == 23) {
                m_out.append("\\'01");
                character(bulletCharacter(style));
                m_out.append(";}{\\levelnumbers;}");
            } else {
                m_out.append("\\'02\\'0").append(char('0' + level)).append(".;}");
                m_out.append("{\\levelnumbers\\'01;}");
            }
            word("fi", -listIndentTwips);
            word("li", listIndentTwips * (level + 1));
            m_out.append("}");
        }
        word("listid", int(i) + 1);
        m_out.append("}");
    }
    m_out.append("}\n{\\*\\listoverridetable");
    for (size_t i = 0; i < lists.size(); ++i) {
        m_out.append("{");
        word("listoverride");
        word("listid", int(i) + 1);
        word("listoverridecount", 0);
        word("ls", int(i) + 1);
        m_out.append("}");
    }
    m_out.append("}\n");
    m_wordOpen = false;
}

const Style *Writer::style(int index, StyleKind kind) const
{
    if (index < 0 || size_t(index) >= m_styles.size() || m_styles[size_t(index)].kind != kind)
        return nullptr;
    return &m_styles[size_t(index)];
}

// Each style with what it gives: a paragraph style its paragraph and character properties, a
// character style its character properties, a table style its name.
void Writer::styleSheet()
{
    const std::vector<Style> &styles = m_text.stylesAndInfo.styles;
    if (styles.empty())
        return;
    m_out.append("{\\stylesheet");
    for (size_t i = 0; i < styles.size(); ++i) {
        const Style &entry = styles[i];
        m_out.append("\n{");
        switch (entry.kind) {
        case StyleKind::Paragraph:
            word("s", entry.number);
            break;
        case StyleKind::Character:
            m_out.append("\\*");
            word("cs", entry.number);
            break;
        case StyleKind::Table:
            m_out.append("\\*");
            word("ts", entry.number);
            break;
        }
        if (entry.additive)
            word("additive");
        if (entry.basedOn)
            word("sbasedon", *entry.basedOn);
        if (entry.next)
            word("snext", *entry.next);
        if (entry.kind == StyleKind::Table)
            tableStyle(entry);
        if (entry.kind != StyleKind::Character)
            paragraphProperties(entry.paragraph);
        if (entry.list) {
            word("ls", m_styleLists[i] + 1);
            word("ilvl", entry.list->level);
        }
        characterProperties(m_formats[m_text.formats.size() + i], false);
        m_out.append(' ');
        m_wordOpen = false;
        // A semicolon would end the name early.
        escapedText(QString(entry.name).remove(u';'));
        m_out.append(";}");
        m_wordOpen = false;
    }
    m_out.append("}\n");
}

void Writer::info()
{
    const DocumentInfo &info = m_text.stylesAndInfo.info;
    if (info == DocumentInfo())
        return;
    m_out.append("{\\info");
    infoText("title", info.title);
    infoText("subject", info.subject);
    infoText("author", info.author);
    infoText("manager", info.manager);
    infoText("company", info.company);
    infoText("operator", info.operatorName);
    infoText("category", info.category);
    infoText("keywords", info.keywords);
    infoText("comment", info.comment);
    infoText("doccomm", info.documentComment);
    infoText("hlinkbase", info.hyperlinkBase);
    infoTime("creatim", info.created);
    infoTime("revtim", info.revised);
    infoTime("printim", info.printed);
    infoTime("buptim", info.backedUp);
    if (info.version) {
        m_out.append('{');
        word("version", *info.version);
        m_out.append('}');
    }
    if (info.editingMinutes) {
        m_out.append('{');
        word("edmins", *info.editingMinutes);
        m_out.append('}');
    }
    m_out.append("}\n");
    m_wordOpen = false;
}

void Writer::infoText(const char *destination, const QString &text)
{
    if (text.isEmpty())
        return;
    m_out.append('{');
    word(destination);
    m_out.append(' ');
    m_wordOpen = false;
    escapedText(text);
    m_out.append('}');
    m_wordOpen = false;
}

void Writer::infoTime(const char *destination, const DocumentTime &time)
{
    if (!time.isSet())
        return;
    m_out.append('{');
    word(destination);
    word("yr", time.year);
    word("mo", time.month);
    word("dy", time.day);
    word("hr", time.hour);
    word("min", time.minute);
    if (time.second != 0)
        word("sec", time.second);
    m_out.append('}');
    m_wordOpen = false;
}

// The words of the values that are stated, with their values.
void Writer::statedWords(std::initializer_list<std::pair<const char *, std::optional<int>>> words)
{
    for (const auto &[name, value] : words) {
        if (value)
            word(name, *value);
    }
}

// The pages of the whole document, as far as it states them.
void Writer::pageSetup()
{
    const PageSetup &page = m_text.page;
    statedWords({
        {"paperw", page.paperWidth},
        {"paperh", page.paperHeight},
        {"margl", page.marginLeft},
        {"margr", page.marginRight},
        {"margt", page.marginTop},
        {"margb", page.marginBottom},
        {"gutter", page.gutter},
    });
    if (page.landscape)
        word("landscape");
    if (page.facingPages)
        word("facingp");
}

const char *sectionStartWord(SectionStart start)
{
    switch (start) {
    case SectionStart::NewPage:
        return "sbkpage";
    case SectionStart::Continuous:
        return "sbknone";
    case SectionStart::NewColumn:
        return "sbkcol";
    case SectionStart::EvenPage:
        return "sbkeven";
    case SectionStart::OddPage:
        return "sbkodd";
    }
    return "sbkpage";
}

const char *headerFooterWord(HeaderFooterKind kind)
{
    switch (kind) {
    case HeaderFooterKind::Header:
        return "header";
    case HeaderFooterKind::LeftHeader:
        return "headerl";
    case HeaderFooterKind::RightHeader:
        return "headerr";
    case HeaderFooterKind::FirstHeader:
        return "headerf";
    case HeaderFooterKind::Footer:
        return "footer";
    case HeaderFooterKind::LeftFooter:
        return "footerl";
    case HeaderFooterKind::RightFooter:
        return "footerr";
    case HeaderFooterKind::FirstFooter:
        return "footerf";
    }
    return "header";
}

// The paragraph's section starts where it is not the one before, with a section break.
void Writer::sectionOf(const Paragraph &paragraph)
{
    if (m_inner || m_text.sections.empty())
        return;
    const auto section = size_t(std::clamp(paragraph.section, 0, int(m_text.sections.size()) - 1));
    if (m_section == section)
        return;
    if (m_section)
        word("sect");
    sectionStart(section);
    m_section = section;
}

// A section's properties from their defaults on, and its headers and footers.
void Writer::sectionStart(size_t index)
{
    const Section &section = m_text.sections[index];
    word("sectd");
    if (section.start != SectionStart::NewPage)
        word(sectionStartWord(section.start));
    statedWords({
        {"pgwsxn", section.pageWidth},
        {"pghsxn", section.pageHeight},
        {"marglsxn", section.marginLeft},
        {"margrsxn", section.marginRight},
        {"margtsxn", section.marginTop},
        {"margbsxn", section.marginBottom},
        {"guttersxn", section.gutter},
        {"headery", section.headerDistance},
        {"footery", section.footerDistance},
        {"colsx", section.columnSpace},
    });
    if (section.landscape)
        word("lndscpsxn");
    if (section.columns != 1)
        word("cols", section.columns);
    if (section.titlePage)
        word("titlepg");
    for (const HeaderFooter &part : section.headersFooters) {
        m_out.append('{');
        word(headerFooterWord(part.kind));
        m_out.append(innerBody(part.text.text()));
        m_out.append('}');
        m_wordOpen = false;
    }
}

// The mark shows the note's number, which readers count themselves; the note's text follows it,
// in a group of its own that starts from plain text. The group stands in the mark's, as
// LibreOffice and Word write it: LibreOffice gives the mark the run's formatting (raised, as a
// rule) only so.
void Writer::noteMark(const Note &note)
{
    word("chftn");
    m_out.append("{\\*");
    word("footnote");
    if (note.kind == NoteKind::Endnote)
        word("ftnalt");
    word("chftn");
    word("plain");
    m_out.append(innerBody(note.text.text()));
    m_out.append('}');
    m_wordOpen = false;
}

QByteArray Writer::innerBody(const RichText &text)
{
    Writer &inner = innerWriter(text);
    inner.body();
    return std::move(inner.m_out);
}

// Paragraphs past the end of the list count as plain, so the text may hold more paragraph ends
// than there are paragraph entries.
const Paragraph &Writer::paragraph(size_t index) const
{
    static const Paragraph plain;
    return index < m_text.paragraphs.size() ? m_text.paragraphs[index] : plain;
}

void Writer::body()
{
    const QString &text = m_text.text;
    paragraphStart();
    qsizetype position = 0;
    for (const TextRun &run : m_text.runs) {
        const CharacterFormat &format = m_text.formats[size_t(run.format)];
        const WrittenFormat &written = m_formats[size_t(run.format)];
        const qsizetype end = std::min(position + run.length, text.size());
        const bool eastAsian
            = written.font != plainFormat.font
              && std::any_of(text.cbegin() + position, text.cbegin() + end, [](QChar c) {
                     // A character beyond the BMP may be an ideograph.
                     return c.isSurrogate() || isEastAsian(c.unicode());
                 });
        // A header's or a note's own notes are left out: no reader keeps them.
        const bool noteMarks
            = format.note >= 0 && size_t(format.note) < m_text.notes.size() && !m_inner;
        bool markWritten = false;
        for (; position < end; ++position) {
            const QChar c = text[position];
            if (isParagraphEnd(c)) {
                runEnd();
                linkChange(QString());
                mark(c, position);
                markWritten = false;
                continue;
            }
            linkChange(format.link);
            formatChange(written, eastAsian);
            if (noteMarks) {
                if (!std::exchange(markWritten, true))
                    noteMark(m_text.notes[size_t(format.note)]);
                continue;
            }
            if (c == QChar(imageMark)) {
                if (format.image >= 0 && size_t(format.image) < m_text.images.size())
                    picture(m_text.images[size_t(format.image)]);
                continue;
            }
            character(c.unicode());
        }
        if (m_charactersWritten)
            m_charactersWritten->store(position, std::memory_order_relaxed);
    }
    runEnd();
    linkChange(QString());
    while (!m_tables.empty())
        tableEnd();
    if (m_lastParagraphMark)
        word("par");
}

void Writer::paragraphStart()
{
    const Paragraph &current = paragraph(m_paragraph);
    // A section can only start outside tables.
    if (m_tables.empty())
        sectionOf(current);
    word("pard");
    if (!m_tables.empty()) {
        word("intbl");
        word("itap", int(m_tables.size()));
    }
    // The style is named after the paragraph's own words, at least its alignment, so that a
    // reader that gives a paragraph its style's words where the style comes first leaves the
    // paragraph's alone; and the text is plain, as the runs state all their formatting.
    const Style *paragraphStyle = style(current.style, StyleKind::Paragraph);
    if (paragraphStyle
        && mirroredAlignment(current.alignment,
                             current.direction == ParagraphDirection::RightToLeft)
               == ParagraphAlignment::Left)
        word("ql");
    paragraphProperties(current);
    if (paragraphStyle) {
        word("s", paragraphStyle->number);
        word("plain");
    }
    if (current.list < 0 || size_t(current.list) >= m_text.lists.size())
        return;
    const List &list = m_text.lists[size_t(current.list)];
    // The list's level gives the indents a paragraph does not.
    word("ls", m_firstList + current.list + 1);
    word("ilvl", list.level);
    m_out.append("{\\listtext\\pard\\plain ");
    m_wordOpen = false;
    escapedText(listMarker(list.style, ++m_listItems[size_t(current.list)]));
    word("tab");
    m_out.append('}');
    m_wordOpen = false;
}

// What the paragraph, or a paragraph style, states beside its style and list.
void Writer::paragraphProperties(const Paragraph &current)
{
    const bool rightToLeft = current.direction == ParagraphDirection::RightToLeft;
    if (rightToLeft)
        word("rtlpar");
    else if (current.direction == ParagraphDirection::LeftToRight)
        word("ltrpar");
    switch (mirroredAlignment(current.alignment, rightToLeft)) {
    case ParagraphAlignment::Left:
        break;
    case ParagraphAlignment::Right:
        word("qr");
        break;
    case ParagraphAlignment::Center:
        word("qc");
        break;
    case ParagraphAlignment::Justify:
        word("qj");
        break;
    }
    paragraphFormat(current.format, rightToLeft);
    if (current.headingLevel > 0)
        word("outlinelevel", std::min(current.headingLevel, maxHeadingLevel) - 1);
}

// What differs from a paragraph's defaults. LibreOffice takes \li and \ri for the start and the
// end in a right-to-left paragraph, as \lin and \rin are.
void Writer::paragraphFormat(const ParagraphFormat &format, bool rightToLeft)
{
    const auto nonZero = [this](const char *name, int value) {
        if (value != 0)
            word(name, value);
    };
    nonZero("fi", format.firstLineIndent);
    nonZero("li", format.startIndent);
    nonZero("ri", format.endIndent);
    if (rightToLeft) {
        nonZero("lin", format.startIndent);
        nonZero("rin", format.endIndent);
    }
    nonZero("sb", format.spaceBefore);
    nonZero("sa", format.spaceAfter);
    if (format.autoSpaceBefore)
        word("sbauto", 1);
    if (format.autoSpaceAfter)
        word("saauto", 1);
    if (format.lineSpacing != 0) {
        word("sl", format.lineSpacing);
        word("slmult", format.lineSpacingMultiple ? 1 : 0);
    }
    for (const TabStop &tab : format.tabs) {
        if (const char *leader = tabLeaderWord(tab.leader))
            word(leader);
        if (const char *kind = tabKindWord(tab.kind))
            word(kind);
        word(tab.kind == TabKind::Bar ? "tb" : "tx", tab.position);
    }
    if (format.pageBreakBefore)
        word("pagebb");
    if (format.keepTogether)
        word("keep");
    if (format.keepWithNext)
        word("keepn");
    if (format.widowControl)
        word(*format.widowControl ? "widctlpar" : "nowidctlpar");
}

// A paragraph ends: at a paragraph separator, where a table or one of its cells starts, or
// where a table ends.
void Writer::mark(QChar mark, qsizetype position)
{
    if (mark == QChar::ParagraphSeparator) {
        word("par");
        m_out.append('\n');
        m_wordOpen = false;
    } else if (mark == QChar(tableEndMark)) {
        tableEnd();
    } else if (m_nextTable < m_text.tables.size() && m_text.tables[m_nextTable].start == position) {
        // The empty paragraph that starts the document or a cell before a table is the
        // table's own start, not a paragraph of its own, unless it has properties: the reader
        // gives a table's start none, so such a paragraph is ended as Word ends it.
        const bool startsContainer
            = m_paragraphStart == 0 || m_text.text[m_paragraphStart - 1] == QChar(cellStartMark);
        if (position > m_paragraphStart || !startsContainer
            || !(paragraph(m_paragraph) == Paragraph()))
            word("par");
        // A table is in the section of its first cell's paragraph.
        if (m_tables.empty())
            sectionOf(paragraph(m_paragraph + 1));
        tableStart();
    } else {
        nextCell();
    }
    m_paragraphStart = position + 1;
    ++m_paragraph;
    paragraphStart();
}

void Writer::tableStart()
{
    OpenTable open;
    open.table = &m_text.tables[m_nextTable++];
    open.grid = tableGrid(*open.table);
    open.slots.resize(size_t(open.grid.rows));
    // Merged cells are written as Word writes them, one place for each column and row, so that
    // the columns stay where no other row has a cell's edge. Where a place for each column would
    // give a row more edges than a reader keeps, a cell merged across is one place as wide as its
    // columns, and cells above that span down side by side are one place, which goes on from
    // each of them: so a row has no more places than twice its own cells and one.
    const bool wide = open.grid.columns > maxTableColumns;
    std::vector<std::vector<std::pair<int, Slot>>> places(open.slots.size());
    for (size_t i = 0; i < open.grid.cells.size(); ++i) {
        const TableGrid::Cell &cell = open.grid.cells[i];
        const int step = wide ? cell.columnSpan : 1;
        for (int row = cell.row; row < cell.row + cell.rowSpan; ++row) {
            for (int column = cell.column; column < cell.column + cell.columnSpan; column += step) {
                const bool across = column > cell.column;
                const bool down = row > cell.row;
                places[size_t(row)].push_back({column, {i, across || down, across, down, step}});
            }
        }
    }
    for (size_t row = 0; row < places.size(); ++row) {
        std::stable_sort(places[row].begin(), places[row].end(), [](const auto &a, const auto &b) {
            return a.first < b.first;
        });
        std::vector<Slot> &slots = open.slots[row];
        for (const auto &[column, slot] : places[row]) {
            if (wide && slot.covered && !slots.empty() && slots.back().covered)
                slots.back().columns += slot.columns;
            else
                slots.push_back(slot);
        }
    }
    m_tables.push_back(std::move(open));
    if (m_tables.size() == 1)
        rowDefinition();
    coveredCells(false);
}

void Writer::nextCell()
{
    if (m_tables.empty())
        return;
    cellEnd();
    ++m_tables.back().slot;
    coveredCells(false);
}

// Writes the empty cells that cells above cover, up to the next cell of the text; rows end on
// the way, and where the table ends, so do the rows after its last cell.
void Writer::coveredCells(bool tableEnds)
{
    OpenTable &open = m_tables.back();
    for (;;) {
        const std::vector<Slot> &slots = open.slots[open.row];
        while (open.slot < slots.size() && slots[open.slot].covered) {
            word("pard");
            word("intbl");
            if (m_tables.size() > 1)
                word("itap", int(m_tables.size()));
            cellEnd();
            ++open.slot;
        }
        // Cells beyond the last row's go on in it.
        const bool lastRow = open.row + 1 >= open.slots.size();
        if (open.slot < slots.size() || (lastRow && !tableEnds))
            return;
        rowEnd();
        if (lastRow)
            return;
        ++open.row;
        open.slot = 0;
        if (m_tables.size() == 1)
            rowDefinition();
    }
}

void Writer::tableEnd()
{
    if (m_tables.empty())
        return;
    cellEnd();
    ++m_tables.back().slot;
    coveredCells(true);
    m_tables.pop_back();
}

void Writer::cellEnd()
{
    word(m_tables.size() > 1 ? "nestcell" : "cell");
}

// A nested row's definition follows its cells, with a paragraph for readers without nested
// tables; the outer rows' precede them.
void Writer::rowEnd()
{
    if (m_tables.size() == 1) {
        word("row");
        m_out.append('\n');
        m_wordOpen = false;
        return;
    }
    m_out.append("{\\*\\nesttableprops");
    rowDefinition();
    word("nestrow");
    m_out.append("}{\\nonesttables\\par}\n");
    m_wordOpen = false;
}

void Writer::rowDefinition()
{
    const OpenTable &open = m_tables.back();
    const Table &table = *open.table;
    const TableRow row = open.row < table.rows.size() ? table.rows[open.row] : TableRow();
    word("trowd");
    rowProperties(row);
    const int columns = open.grid.columns;
    const auto columnWidth = [&](int column) {
        const int width
            = size_t(column) < table.columnWidths.size() ? table.columnWidths[size_t(column)] : 0;
        // Where the document sets none, the text width shared out.
        return width > 0 ? width : defaultTextWidthTwips / columns;
    };
    int right = row.leftTwips;
    int column = 0;
    const std::vector<Slot> &slots = open.slots[open.row];
    for (size_t index = 0; index < slots.size(); ++index) {
        const Slot &slot = slots[index];
        const TableGrid::Cell &place = open.grid.cells[slot.cell];
        // The last place of a row that no cell fills up to the table's end (a cell above that
        // spans down is shorter) reaches as far as the place's column.
        const int last
            = index + 1 < slots.size() ? column + slot.columns - 1 : open.grid.columns - 1;
        for (const int end = std::max(column, last); column <= end; ++column)
            right += columnWidth(column);
        if (place.columnSpan > slot.columns)
            word(slot.mergedAcross ? "clmrg" : "clmgf");
        if (place.rowSpan > 1)
            word(slot.mergedDown ? "clvmrg" : "clvmgf");
        cellDefinition(slot.cell < table.cells.size() ? table.cells[slot.cell] : TableCell());
        word("cellx", right);
    }
}

void Writer::rowProperties(const TableRow &row)
{
    // Without a gap stated, LibreOffice and Word take none.
    if (row.gapTwips)
        word("trgaph", *row.gapTwips);
    if (row.leftTwips != 0)
        word("trleft", row.leftTwips);
    if (row.alignment == RowAlignment::Center)
        word("trqc");
    else if (row.alignment == RowAlignment::Right)
        word("trqr");
    if (row.heightTwips != 0)
        word("trrh", row.heightTwips);
}

void Writer::cellDefinition(const TableCell &cell)
{
    switch (cell.verticalAlignment) {
    case CellVerticalAlignment::Top:
        break;
    case CellVerticalAlignment::Center:
        word("clvertalc");
        break;
    case CellVerticalAlignment::Bottom:
        word("clvertalb");
        break;
    }
    constexpr const char *sides[] = {"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr"};
    // Word reads \clpadl as the top padding and \clpadt as the left, and so do others.
    constexpr const char *paddings[][2] = {
        {"clpadfl", "clpadl"}, {"clpadft", "clpadt"}, {"clpadfb", "clpadb"}, {"clpadfr", "clpadr"}};
    for (size_t side = 0; side < 4; ++side) {
        word(sides[side]);
        // What the table's grid is drawn with where the cell has no border of its own.
        border(cell.borders[side].value_or(CellBorder{BorderStyle::Single, 10, {}}));
    }
    paddingAndFill(cell, paddings, {"clcfpat", "clcbpat", "clshdng"});
}

// The cell's padding and fill in the words given, a row's or a table style's.
void Writer::paddingAndFill(const TableCell &cell,
                            const char *const (&paddings)[4][2],
                            const std::array<const char *, 3> &fill)
{
    for (size_t side = 0; side < 4; ++side) {
        if (cell.paddingTwips[side]) {
            word(paddings[side][0], 3);
            word(paddings[side][1], *cell.paddingTwips[side]);
        }
    }
    if (cell.patternColor)
        word(fill[0], colorIndex(*cell.patternColor));
    if (cell.background)
        word(fill[1], colorIndex(*cell.background));
    if (cell.shading != 0)
        word(fill[2], cell.shading);
}

void Writer::border(const CellBorder &border)
{
    switch (border.style) {
    case BorderStyle::None:
        word("brdrnone");
        return;
    case BorderStyle::Single:
        word("brdrs");
        break;
    case BorderStyle::Double:
        word("brdrdb");
        break;
    case BorderStyle::Dotted:
        word("brdrdot");
        break;
    case BorderStyle::Dashed:
        word("brdrdash");
        break;
    }
    word("brdrw", border.widthTwips);
    if (border.color)
        word("brdrcf", colorIndex(*border.color));
}

// What a table style gives its rows and cells, in the words Word writes in a table style: only
// what the style states.
void Writer::tableStyle(const Style &style)
{
    word("tsrowd");
    rowProperties(style.row);
    const TableCell &cell = style.cell;
    if (cell.verticalAlignment != CellVerticalAlignment::Top)
        word(cell.verticalAlignment == CellVerticalAlignment::Center ? "tsvertalc" : "tsvertalb");
    constexpr const char *sides[] = {"tsbrdrt", "tsbrdrl", "tsbrdrb", "tsbrdrr"};
    constexpr const char *paddings[][2] = {{"tscellpaddft", "tscellpaddt"},
                                           {"tscellpaddfl", "tscellpaddl"},
                                           {"tscellpaddfb", "tscellpaddb"},
                                           {"tscellpaddfr", "tscellpaddr"}};
    for (size_t side = 0; side < 4; ++side) {
        if (cell.borders[side]) {
            word(sides[side]);
            border(*cell.borders[side]);
        }
    }
    paddingAndFill(cell, paddings, {"tscfpat", "tscbpat", "tsshdng"});
}

// A PNG or JPEG as it was read, at its size; its pixel size from the data.
void Writer::picture(const Image &image)
{
    QBuffer buffer;
    buffer.setData(image.data);
    buffer.open(QIODevice::ReadOnly);
    // Reads the size from the image's header without decoding the pixels. Data it cannot read
    // gives -1 by -1, which is raised to 1 by 1 below.
    const QSize pixels = QImageReader(&buffer).size();
    m_out.append("{");
    word("pict");
    word(image.kind == ImageKind::Png ? "pngblip" : "jpegblip");
    word("picw", std::max(pixels.width(), 1));
    word("pich", std::max(pixels.height(), 1));
    word("picwgoal", image.widthTwips);
    word("pichgoal", image.heightTwips);
    // Two digits for each byte; the line break written before the first line also ends \pichgoal,
    // whose number the digits would otherwise continue.
    const QByteArray hex = image.data.toHex();
    for (qsizetype i = 0; i < hex.size(); i += hexLineLength) {
        m_out.append('\n');
        m_out.append(
            QByteArrayView(hex).sliced(i, std::min<qsizetype>(hexLineLength, hex.size() - i)));
    }
    m_out.append("}");
    m_wordOpen = false;
}

// A hyperlink is a field whose result is its text, its runs in groups of their own inside.
void Writer::linkChange(const QString &link)
{
    if (link == m_link)
        return;
    runEnd();
    if (!m_link.isEmpty()) {
        m_out.append("}}");
        m_link.clear();
        m_wordOpen = false;
    }
    if (link.isEmpty())
        return;
    m_out.append("{\\field{\\*\\fldinst ");
    m_wordOpen = false;
    escapedText(hyperlinkInstruction(link));
    m_out.append("}{\\fldrslt ");
    m_wordOpen = false;
    m_link = link;
}

// Each formatted run is a group that states what differs from plain text, as LibreOffice
// writes runs, so that a reader never has to undo a property: undone, LibreOffice joins a
// paragraph that ends in \super with the next and drops the raised text, and AbiWord takes
// \highlight0 for black and keeps text after \nosupersub small. Bold, italic, font and size go
// out twice: the associated forms (\ab \ai \af \afs), after \rtlch, are what Word and LibreOffice
// apply to right-to-left and East Asian text.
void Writer::formatChange(const WrittenFormat &wanted, bool eastAsian)
{
    if (wanted == m_written && (m_writtenEastAsian || !eastAsian))
        return;
    runEnd();
    if (wanted == plainFormat)
        return;
    m_out.append('{');
    // A character style is named after the run's own words, plain first, so that a reader that
    // gives a run its style's words where the style comes first leaves the run's alone (AbiWord
    // gives the text before the group the style where it is named first).
    if (wanted.style >= 0)
        word("plain");
    characterProperties(wanted, eastAsian);
    if (wanted.style >= 0) {
        // What the style gives and the run has not is undone: with no words of its own before
        // it, a run would take the style's.
        const WrittenFormat &given = m_formats[m_text.formats.size() + size_t(wanted.style)];
        if (given.bold && !wanted.bold)
            word("b", 0);
        if (given.italic && !wanted.italic)
            word("i", 0);
        if (given.underline != Underline::None && wanted.underline == Underline::None)
            word("ulnone");
        if (given.strike && !wanted.strike)
            word("strike", 0);
        if (given.capitals != Capitals::None && wanted.capitals == Capitals::None)
            word(given.capitals == Capitals::Small ? "scaps" : "caps", 0);
        if (given.hidden && !wanted.hidden)
            word("v", 0);
        if (given.spacingTwips != 0 && wanted.spacingTwips == 0)
            word("expndtw", 0);
        if (given.scalePercent != 100 && wanted.scalePercent == 100)
            word("charscalex", 100);
        word("cs", m_styles[size_t(wanted.style)].number);
    }
    m_written = wanted;
    m_writtenEastAsian = eastAsian;
}

// What differs from plain text, for a run or a style.
void Writer::characterProperties(const WrittenFormat &wanted, bool eastAsian)
{
    const bool font = wanted.font != plainFormat.font;
    const bool size = wanted.halfPoints != plainFormat.halfPoints;
    if (wanted.bold || wanted.italic || font || size) {
        word("rtlch");
        if (wanted.bold)
            word("ab");
        if (wanted.italic)
            word("ai");
        if (font)
            word("af", wanted.font);
        if (size)
            word("afs", wanted.halfPoints);
        // LibreOffice takes the font of East Asian text from \af after \dbch alone.
        if (font && eastAsian) {
            word("dbch");
            word("af", wanted.font);
            word("loch");
        }
        word("ltrch");
        if (wanted.bold)
            word("b");
        if (wanted.italic)
            word("i");
        if (font)
            word("f", wanted.font);
        if (size)
            word("fs", wanted.halfPoints);
    }
    // A plain \ul before another kind, for readers that know only some kinds: AbiWord drops
    // \ulhwave and \ululdbwave, and takes the \ul before them.
    if (wanted.underline != Underline::None)
        word("ul");
    if (wanted.underline != Underline::None && wanted.underline != Underline::Single)
        word(underlineWord(wanted.underline));
    if (wanted.underlineColor != 0)
        word("ulc", wanted.underlineColor);
    if (wanted.strike)
        word("strike");
    if (wanted.vertical != VerticalPosition::Normal)
        word(wanted.vertical == VerticalPosition::Superscript ? "super" : "sub");
    if (wanted.color != 0)
        word("cf", wanted.color);
    // LibreOffice reads shading as \chcbpat, AbiWord as \cb.
    if (wanted.background != 0 && wanted.highlight) {
        word("highlight", wanted.background);
    } else if (wanted.background != 0) {
        word("chcbpat", wanted.background);
        word("cb", wanted.background);
    }
    if (wanted.capitals != Capitals::None)
        word(wanted.capitals == Capitals::Small ? "scaps" : "caps");
    if (wanted.hidden)
        word("v");
    // \expnd in quarter points for readers that know no \expndtw, which comes after it and
    // wins where both are read.
    if (wanted.spacingTwips != 0) {
        word("expnd", wanted.spacingTwips / 5);
        word("expndtw", wanted.spacingTwips);
    }
    if (wanted.scalePercent != 100)
        word("charscalex", wanted.scalePercent);
    if (wanted.language != 0)
        word("lang", wanted.language);
    if (wanted.eastAsianLanguage != 0)
        word("langfe", wanted.eastAsianLanguage);
    if (wanted.languageNp != 0)
        word("langnp", wanted.languageNp);
}

void Writer::runEnd()
{
    if (m_written == plainFormat)
        return;
    m_out.append('}');
    m_written = plainFormat;
    m_writtenEastAsian = false;
    m_wordOpen = false;
}

// Writes one UTF-16 unit as ASCII. Braces and backslashes are escaped and need no space before
// them, since the backslash ends any open control word.
void Writer::character(char16_t c)
{
    switch (c) {
    case u'\\':
    case u'{':
    case u'}':
        m_out.append('\\');
        m_out.append(char(c));
        m_wordOpen = false;
        return;
    case u'\t':
        word("tab");
        return;
    case QChar::LineSeparator:
        word("line");
        return;
    default:
        break;
    }
    if (c >= 0x20 && c < 0x7F) {
        // Without the space the character would become part of the word: \b before "a" would read
        // as \ba, and \fs24 before "5" as \fs245. The reader swallows this one space.
        if (m_wordOpen) {
            m_out.append(' ');
            m_wordOpen = false;
        }
        m_out.append(char(c));
        return;
    }
    // \u takes a signed 16-bit value; each half of a surrogate pair is written on its own.
    word("u", c > 0x7FFF ? int(c) - 0x10000 : int(c));
    m_out.append('?');
    m_wordOpen = false;
}

void Writer::escapedText(QStringView text)
{
    for (const QChar c : text)
        character(c.unicode());
}

// Leaves m_wordOpen set. Code that appends a brace, semicolon or line end directly afterwards
// clears it, or character() would add a space that shows as text.
void Writer::word(const char *name)
{
    m_out.append('\\');
    m_out.append(name);
    m_wordOpen = true;
}

void Writer::word(const char *name, int parameter)
{
    word(name);
    number(parameter);
}

// Digits are produced from the last to the first and then copied in reverse. Negating as unsigned
// also works for the lowest int, whose magnitude 2147483648 does not fit an int; its ten digits
// fit the buffer.
void Writer::number(int value)
{
    char digits[12];
    int length = 0;
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[length++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        m_out.append('-');
    while (length > 0)
        m_out.append(digits[--length]);
}

} // namespace

QByteArray writeRtf(const RichText &text, std::atomic<qsizetype> *charactersWritten)
{
    return Writer(text, charactersWritten).write();
}

} // namespace rtf
