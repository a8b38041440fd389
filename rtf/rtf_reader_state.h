#pragma once

// The reader's state, shared by its parts: each reads one kind of thing (characters,
// paragraphs, tables, lists, pictures, notes, fields, the font and colour tables) in a file of
// its own, rtf_reader_<kind>.cpp, and rtf_reader.cpp runs the tokens through them.

#include "rtf/picture_reader.h"
#include "rtf/rich_text.h"
#include "rtf/rtf_control_words.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_tokenizer.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace rtf {

class CodePage;

namespace reading {

// Deeper groups share the deepest kept state, so hostile nesting costs no memory; only their
// destinations are counted, to be restored as they close.
constexpr qsizetype maxKeptGroups = 4096;
constexpr qsizetype maxFieldInstruction = 4096;
constexpr int defaultHalfPoints = 24;
constexpr char16_t replacementCharacter = 0xFFFD;

enum class Destination : quint8 {
    Document,
    Hidden, // text is dropped, but groups inside may lead back to the document
    FontTable,
    FontAlternative,
    ColorTable,
    FieldInstruction,
    Note, // text is dropped, and so is that of every group inside
    ListTable,
    ListDefinition,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    OldListNumbering,
    TableProperties,
    Picture,
    StyleSheet,
    Style, // an entry of the style sheet
    Info,
    InfoText,
    InfoTime,
};

// The paragraph properties as the file sets them.
struct ParagraphState
{
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    ParagraphDirection direction = ParagraphDirection::FromText;
    bool inTable = false;
    int tableDepth = 1;
    int listOverride = 0; // \ls; 0: none
    int listLevel = 0;
    std::optional<ListStyle> oldListStyle; // \pn numbering
    int oldListLevel = 0;
    bool oldList = false;
    ParagraphFormat format;
    // The kind and leader that \tqr, \tldot and the like give the next stop.
    TabStop nextTab;
    int style = -1;       // index into the style sheet's styles
    int headingLevel = 0; // Paragraph::headingLevel
    // A word of the paragraph's own came since \pard: a style named after it only names it.
    bool ownWords = false;

    bool operator==(const ParagraphState &) const = default;
};

// Sets what the word gives of the paragraph's format or its next tab stop, as in a paragraph so
// in a style's definition; false for another word.
bool paragraphFormatWord(ParagraphState &paragraph, const ControlWord &word, const Token &token);

// The character properties as the file sets them, in a group or in a style: \plain sets them
// back to these.
struct CharacterState
{
    bool bold = false;
    bool italic = false;
    Underline underline = Underline::None;
    bool strike = false;
    VerticalPosition vertical = VerticalPosition::Normal;
    Capitals capitals = Capitals::None;
    bool hidden = false;
    int font = -1; // -1: the default font
    int halfPoints = defaultHalfPoints;
    int color = 0;
    int background = 0;      // index into the colour table; 0: none
    int underlineColor = -1; // index into the colour table; -1: the text's colour
    int spacingTwips = 0;
    int scalePercent = 100;
    int language = 0; // \lang, \langfe, \langnp; 0: none stated
    int eastAsianLanguage = 0;
    int languageNp = 0;
    // The associated properties (\ab \ai \af \afs) apply to right-to-left characters, and to
    // all text after \rtlch or \dbch: LibreOffice and Word write the formatting of Arabic,
    // Hebrew and East Asian text there.
    std::optional<bool> associatedBold;
    std::optional<bool> associatedItalic;
    std::optional<int> associatedFont;
    std::optional<int> associatedHalfPoints;

    bool operator==(const CharacterState &) const = default;
};

struct GroupState
{
    Destination destination = Destination::Document;
    CharacterState character;
    QString link;
    int characterStyle = -1; // index into the style sheet's styles
    // A character word came since the group started: a character style named after it only
    // names it.
    bool characterWords = false;
    ParagraphState paragraph;
    // The text after \rtlch or \dbch takes the associated character properties.
    bool doubleByte = false;
    bool rightToLeft = false;
    int unicodeSkip = 1;
    bool oldListText = false; // in \pntext
    // Indexes of these character properties in RichText::formats, once known: for text, and
    // for right-to-left characters.
    int format = -1;
    int rightToLeftFormat = -1;
};

struct FontEntry
{
    QString name;
    QString alternative;
    FontFamily family = FontFamily::Nil;
    int codePage = 0; // 0: the document's
    bool symbolCharset = false;
    bool complete = false;
};

// A cell as its row's definition gives it, up to its \cellx.
struct CellDefinition
{
    TableCell cell;
    int right = 0;
    char merge = 0; // 'f': the first of cells merged across; 'm': merged into the one before
    char verticalMerge = 0; // the same for cells merged down
    std::array<int, 4> padding{};
    std::array<int, 4> paddingUnit{}; // 3: twips; else the padding is not the cell's own

    bool operator==(const CellDefinition &) const = default;
};

struct RowDefinition
{
    TableRow row;
    std::vector<CellDefinition> cells;
    CellDefinition next; // the one whose \cellx is to come
    int borderSide = -1; // the cell's side the border words describe; -1: none of a cell's

    bool operator==(const RowDefinition &) const = default;
};

// A row as read: its definition, and for each of its cells in the file whether a merged cell
// covers it, which leaves it no mark in the text.
struct ReadRow
{
    // Shared with the rows before that have the same, as most rows of a table do.
    std::shared_ptr<const RowDefinition> definition;
    std::vector<bool> covered;
};

struct OpenTable
{
    size_t table = 0; // index into RichText::tables
    int cellsInRow = 0;
    std::vector<bool> coveredInRow; // per cell of the file's row so far
    std::vector<ReadRow> rows;
    // A nested row's cells, which its definition after them may merge: where each one's mark
    // stands in the text, and the index of the paragraph it starts.
    std::vector<std::pair<qsizetype, size_t>> nestedCellMarks;
    // Where the text ended when a cell of a row that has all its columns ended: the cells after
    // it go on in it, and one that nothing is written in since may be one that a merge covers.
    qsizetype fullRowEnd = -1;
};

void takePadding(CellDefinition &cell);

// Whether a merged cell covers the row's cell: the one before it, or one in the row above.
bool coveredCell(const RowDefinition &definition, const std::vector<ReadRow> &rows, size_t cell);

// The table's cells, rows and columns from its rows as read: the columns are where any row has a
// cell's edge, and a table too wide for any page (as LibreOffice writes relative widths) is as
// wide as the text.
void describeTable(Table &table, const std::vector<ReadRow> &rows);

enum class PendingBreak { None, Paragraph, Cell, Row };

// A byte of the file gives at most one character of text, and markup none. Room for the most it can
// be costs nothing where the text is shorter, as pages never written take no memory, where growing
// the text on the way copies all of it.
inline qsizetype textRoom(qsizetype bytes)
{
    return bytes;
}

// The group state's character properties as a format takes them, by table index: a look-up by
// this costs a fraction of making and hashing the format with its font's name.
struct FormatKey
{
    int font = 0;
    int color = 0;
    int background = 0;
    int halfPoints = 0;
    int underlineColor = 0;
    int spacingTwips = 0;
    int scalePercent = 0;
    int language = 0;
    int eastAsianLanguage = 0;
    int languageNp = 0;
    quint8 flags = 0;
    VerticalPosition vertical = VerticalPosition::Normal;
    Underline underline = Underline::None;
    Capitals capitals = Capitals::None;
    int characterStyle = -1;

    bool operator==(const FormatKey &) const = default;
};

size_t qHash(const FormatKey &key, size_t seed = 0);

// What the last paragraph recorded was made of. Text comes in many pieces a paragraph, and the
// record is made again only once one of these changed.
struct RecordedParagraph
{
    ParagraphState state;
    quint32 oldListSequence = 0;
    int section = 0;
    bool breaksPage = false;
    bool widowControlByDefault = false;
    size_t paragraphs = 0; // the paragraphs then: the record is the last of them
};

// A style as the text takes it: the words its entry lists, which \sN or \csN reads again where
// a paragraph or run takes the style, so that whatever a word sets, a style sets too.
struct ReadStyle
{
    int index = -1; // into RichText::stylesAndInfo.styles
    int headingLevel = 0;
    int listOverride = 0; // \ls; 0: none
    int listLevel = 0;
    std::vector<std::pair<const ControlWord *, Token>> words;
};

class Reader
{
public:
    Reader(QByteArrayView data, LiteralText literalText)
        : m_tokenizer(data)
        , m_literalText(literalText)
    {}

    RichText read();
    // Gives the document in parts as it is read, filling the room given.
    void readInParts(qsizetype partCharacters,
                     const ReadPart &part,
                     RichText &&room,
                     qsizetype &bytesRead);

private:
    // rtf_reader_subdocuments.cpp: a header's, a footer's or a note's text, read apart from the
    // document's with its tables and the properties in force where its group starts.
    Reader(QByteArrayView data, const Reader &outer);
    void startSubdocument(std::optional<HeaderFooterKind> headerFooter);
    void finishSubdocument();

    // rtf_reader.cpp: the groups, and the words to the part that reads them
    void groupStart();
    void groupEnd();
    void destinationLeft(Destination left);
    void skipToken(const Token &token);
    void fallbackToken(const Token &token);
    void controlWord(const ControlWord &word, const Token &token);
    // Goes into the destination, or skips the group where there is none to enter.
    void enterDestination(std::optional<Destination> entered);
    // Whether the group stands in the text, where a destination in it may lead back to the text.
    bool inText() const
    {
        return m_state.destination == Destination::Document
               || m_state.destination == Destination::Hidden;
    }
    void otherDestination(ControlAction action);
    qsizetype settledEnd() const;
    void givePart(qsizetype end, bool last);
    void givePartOfLongParagraph();

    // rtf_reader_text.cpp
    void textWord(const ControlWord &word, const Token &token);
    void hexByte(uchar byte);
    void textBytes(QByteArrayView bytes);
    void characters(QStringView characters);
    void unicodeCharacter(char16_t character);
    void flushSurrogate();
    void documentText(QStringView characters);
    void documentTextAppended(qsizetype length);
    void documentContent();
    void extendRuns(qsizetype length, int format);
    void chopText(qsizetype from);
    const CodePage &codePage();
    // The document's code page, its default font or a font's code page changed.
    void codePagesChanged()
    {
        m_codePage = nullptr;
        m_fontCodePages.clear();
    }

    // rtf_reader_characters.cpp
    void characterWord(const ControlWord &word, const Token &token);
    bool associatedForAll() const { return m_state.doubleByte || m_state.rightToLeft; }
    int effectiveFont(bool associated) const;
    void formatChanged() { m_state.format = m_state.rightToLeftFormat = -1; }
    int currentFormat();
    int rightToLeftFormat();
    CharacterFormat characterFormat(bool associated) const;
    int formatIndex(const CharacterFormat &format);
    int formatIndex(bool associated);
    Font font(int font) const;

    // rtf_reader_fonts_and_colors.cpp
    void fontsAndColorsWord(const ControlWord &word, const Token &token);
    void fontTableText(QStringView characters);
    void finishFontTable();
    void colorTableText(QStringView characters);
    void finishColorTable();
    // The font or colour table changed: the same indexes may stand for other formats now.
    void tablesChanged() { m_formatsByKey.clear(); }

    // rtf_reader_paragraphs.cpp
    void paragraphWord(const ControlWord &word, const Token &token);
    void appendMark(char16_t mark, bool plainParagraph = false);
    void recordParagraph();
    Paragraph currentParagraph();
    void paragraphBreak();
    void sectionBreak();
    void pageBreak();

    // rtf_reader_tables.cpp
    void tableWord(const ControlWord &word, const Token &token);
    void cellBreak(int depth);
    void rowBreak(int depth);
    void enterTableDepth(int depth);
    void openTable(bool holdsTable);
    void startCell(bool holdsTable);
    void closeTable();
    void endRow(OpenTable &open, int depth);
    bool coversNextCell(const OpenTable &open) const;
    int rowPlaces() const;
    void markNestedCell();
    void coverNestedCells(OpenTable &open, const RowDefinition &definition);
    void removeMark(qsizetype position, size_t paragraph);
    void cellDefinitionWord(const ControlWord &word, const Token &token);
    void cellOutsideTable();
    int tableDepth() const;
    int contentDepth() const;
    int nestedDepth() const;

    // rtf_reader_lists.cpp
    void listWord(const ControlWord &word, const Token &token);
    void finishListDefinition();
    void finishLevelText();
    void finishListOverride();
    void listDestination(ControlAction action);
    int listIndex(const ParagraphState &paragraph);
    std::optional<ListStyle> overrideStyle(int override, int level) const;
    void giveStyleItsList(const ReadStyle &style);

    // rtf_reader_pictures.cpp
    void pictureWord(const ControlWord &word, const Token &token);
    void finishPicture();

    // rtf_reader_notes.cpp
    void noteWord(const ControlWord &word, const Token &token);
    void noteMark();
    void endnote();
    void attachNote(RichText &&text, NoteKind kind);

    // rtf_reader_sections.cpp
    void pageWord(const ControlWord &word, const Token &token);
    Section &currentSection();
    int currentSectionIndex() const { return m_paragraphSection; }
    void newSection();
    void dropSectionsWithoutText();

    // rtf_reader_fields.cpp
    void fieldWord(const ControlWord &word, const Token &token);

    // rtf_reader_styles_and_info.cpp
    void stylesAndInfoWord(const ControlWord &word, const Token &token);
    void startStyle();
    void recordStyleWord(const ControlWord &word, const Token &token);
    void styleNameText(QStringView characters);
    void finishStyle();
    void applyStyle(const ReadStyle &style, bool paragraphStyle);
    void infoText(QStringView characters);

    Tokenizer m_tokenizer;
    LiteralText m_literalText = LiteralText::CodePage;

    GroupState m_state;
    std::vector<GroupState> m_savedStates;
    // The destinations of the groups nested beyond maxKeptGroups, with the number of groups
    // in a row that share each.
    std::vector<std::pair<Destination, qsizetype>> m_deepDestinations;
    qsizetype m_skipDepth = -1; // >= 0 while an unread destination is skipped
    int m_fallbackLeft = 0;     // characters of a \u fallback still to skip
    bool m_starred = false;
    bool m_finished = false;
    // The taker of the parts answered that it wants no more.
    bool m_stopped = false;

    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    std::vector<std::optional<QRgb>> m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colorHasValue = false;

    QString m_fieldInstruction;

    // Lists: definitions by \listid, overrides by \ls, and the model's list of each \ls and level
    // (or older numbering, style and level).
    bool m_haveListTable = false;
    QHash<int, std::vector<std::optional<ListStyle>>> m_listDefinitions;
    std::vector<std::optional<ListStyle>> m_listLevels;
    int m_listId = 0;
    QString m_levelText;
    QHash<int, int> m_overrides;
    int m_overrideListId = 0;
    int m_overrideNumber = 0;
    std::optional<ListStyle> m_oldListStyle;
    int m_oldListLevel = 0;
    // Counts the paragraphs outside lists, so older numbering starts afresh after one.
    quint32 m_oldListSequence = 0;
    QHash<quint64, int> m_listIndexes;

    std::vector<OpenTable> m_openTables;
    // A row was defined (\trowd) and has not ended: its text is in the table, \intbl or not.
    bool m_rowDefined = false;
    // The row being defined, per table depth.
    std::array<RowDefinition, maxTableDepth> m_rowDefinitions;
    int m_rowDefinitionDepth = 1;

    PictureReader m_picture;

    // The style sheet: the entry being read, and the styles by number.
    Style m_style;
    // A table style's row and cell, as its entry's words state them.
    RowDefinition m_styleRow;
    ReadStyle m_readStyle;
    QHash<int, ReadStyle> m_paragraphStyles;
    QHash<int, ReadStyle> m_characterStyles;
    QHash<int, ReadStyle> m_tableStyles; // never applied: kept apart so that no \s finds one
    QHash<std::pair<int, QString>, int> m_styleNames; // by kind and name, the model's index
    QString DocumentInfo::*m_infoText = nullptr;
    DocumentTime DocumentInfo::*m_infoTime = nullptr;

    int m_footnotes = 0; // the notes read so far, of each kind
    int m_endnotes = 0;
    qsizetype m_lastMarkStart = -1; // the last footnote mark, while it ends the text
    int m_lastMarkFormat = 0;

    // This reader reads a header, a footer or a note, in which no other is read apart.
    bool m_subdocument = false;
    bool m_endnote = false; // the note read is an endnote
    // The group of a header, a footer or a note being skipped starts here, to be read apart.
    qsizetype m_subdocumentStart = -1;
    std::optional<HeaderFooterKind> m_headerFooter; // which, or a note
    // The section of the paragraphs that start now. A section that starts in a table starts after
    // it, as no writer can start one in a table.
    int m_paragraphSection = 0;

    RichText m_result;
    QHash<CharacterFormat, int> m_formatIndexes;
    QHash<FormatKey, int> m_formatsByKey;
    PendingBreak m_pendingBreak = PendingBreak::None;
    bool m_paragraphHasContent = false;
    qsizetype m_paragraphStart = 0;
    // The older numbering's marker text of the paragraph, while it ends the text.
    qsizetype m_oldListTextStart = -1;
    qsizetype m_oldListTextEnd = -1;
    // A group that set the paragraph's properties closed after its text: they hold, not those
    // in force at its end.
    bool m_paragraphFromGroup = false;
    // Whether the last paragraph is still as m_recordedParagraph made it.
    bool m_paragraphRecorded = false;
    RecordedParagraph m_recordedParagraph;
    // \page: the paragraph read starts a page, or the next one does.
    bool m_paragraphBreaksPage = false;
    bool m_nextParagraphBreaksPage = false;
    bool m_widowControlByDefault = false;
    char16_t m_highSurrogate = 0;
    QString m_decoded;
    // The paragraph before the current one starts here: the mark after it may yet become a
    // table's first cell.
    qsizetype m_previousParagraphStart = 0;
    // The current paragraph has held PartCharacters characters: reading in parts hands it over
    // before its end, so it no longer becomes a table's first cell (cellOutsideTable), read in
    // parts or whole.
    bool m_longParagraph = false;

    // Reading in parts: what the parts gave so far.
    const ReadPart *m_part = nullptr;
    qsizetype *m_bytesRead = nullptr;
    qsizetype m_partCharacters = 0;
    qsizetype m_givenText = 0;
    qsizetype m_givenParagraphEnds = 0;
    size_t m_givenRun = 0;        // the run given last, or the one after, which holds the rest
    qsizetype m_givenRunPart = 0; // its characters given
    size_t m_givenParagraphs = 0;
    size_t m_givenFormats = 0;
    size_t m_givenLists = 0;
    size_t m_givenTables = 0;
    size_t m_givenImages = 0;
    size_t m_givenNotes = 0;

    const CodePage *m_codePage = nullptr;
    int m_codePageFont = std::numeric_limits<int>::min();
    // Each font's code page once found, by font number: fonts change with nearly every formatted
    // word.
    std::vector<const CodePage *> m_fontCodePages;
};

} // namespace reading

} // namespace rtf
