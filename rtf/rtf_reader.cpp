#include "rtf/rtf_reader.h"

#include "rtf/code_page.h"
#include "rtf/field_instruction.h"
#include "rtf/picture_reader.h"
#include "rtf/rtf_control_words.h"
#include "rtf/rtf_tokenizer.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <limits>

namespace rtf {

namespace {

// Deeper groups share the deepest kept state, so hostile nesting costs no memory; only their
// destinations are counted, to be restored as they close.
constexpr qsizetype maxKeptGroups = 4096;
constexpr int maxTableColumns = 64;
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

    bool operator==(const ParagraphState &) const = default;
};

struct GroupState
{
    Destination destination = Destination::Document;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    VerticalPosition vertical = VerticalPosition::Normal;
    int font = -1; // -1: the default font
    int halfPoints = defaultHalfPoints;
    int color = 0;
    int background = 0; // index into the colour table; 0: none
    QString link;
    ParagraphState paragraph;
    // The associated properties (\ab \ai \af \afs) apply to right-to-left characters, and to
    // all text after \rtlch or \dbch: LibreOffice and Word write the formatting of Arabic,
    // Hebrew and East Asian text there.
    bool doubleByte = false;
    bool rightToLeft = false;
    std::optional<bool> associatedBold;
    std::optional<bool> associatedItalic;
    std::optional<int> associatedFont;
    std::optional<int> associatedHalfPoints;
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

struct OpenTable
{
    size_t table = 0; // index into RichText::tables
    int cellsInRow = 0;
};

enum class PendingBreak { None, Paragraph, Cell, Row };

// Markup takes room too: the text is mostly well under half the bytes.
qsizetype textRoom(qsizetype bytes)
{
    return bytes / 2;
}

// The group state's character properties as a format takes them, by table index: a look-up by
// this costs a fraction of making and hashing the format with its font's name.
struct FormatKey
{
    int font = 0;
    int color = 0;
    int background = 0;
    int halfPoints = 0;
    quint8 flags = 0;
    VerticalPosition vertical = VerticalPosition::Normal;

    bool operator==(const FormatKey &) const = default;
};

size_t qHash(const FormatKey &key, size_t seed = 0)
{
    return qHashMulti(
        seed, key.font, key.color, key.background, key.halfPoints, key.flags, int(key.vertical));
}

int halfPoints(const Token &token)
{
    return token.hasParameter && token.parameter > 0 ? token.parameter : defaultHalfPoints;
}

// Whether a character written as \u or \'hh may stand in the document's text as it is. Control
// characters (but the tab), line ends, paragraph separators and the marks QTextDocument keeps
// for tables and pictures would break the document's structure.
bool isTextCharacter(char16_t c)
{
    return (c >= 0x20 || c == u'\t') && c != QChar::ParagraphSeparator && c != cellStartMark
           && c != tableEndMark && c != imageMark;
}

bool isRightToLeft(char16_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF)
           || (c >= 0xFE70 && c <= 0xFEFF);
}

bool isSymbolFont(const QString &name)
{
    static const QStringList names = {"Symbol",
                                      "Wingdings",
                                      "Wingdings 2",
                                      "Wingdings 3",
                                      "Webdings",
                                      "Marlett",
                                      "MT Extra",
                                      "ZapfDingbats"};
    return names.contains(name, Qt::CaseInsensitive);
}

std::optional<ListStyle> levelStyle(int numberFormat)
{
    switch (numberFormat) {
    case 1:
        return ListStyle::UpperRoman;
    case 2:
        return ListStyle::LowerRoman;
    case 3:
        return ListStyle::UpperAlpha;
    case 4:
        return ListStyle::LowerAlpha;
    case 23:
        return ListStyle::Disc;
    case 255:
        return std::nullopt;
    default:
        return ListStyle::Decimal;
    }
}

// The shape of a bullet from the character its level shows.
ListStyle bulletStyle(QStringView levelText)
{
    for (const QChar c : levelText) {
        switch (c.unicode()) {
        case u'o':
        case 0x25E6:
        case 0x25CB:
        case 0xF06F:
            return ListStyle::Circle;
        case 0x25AA:
        case 0x25A0:
        case 0x00A7:
        case 0xF0A7:
        case 0xF06E:
            return ListStyle::Square;
        default:
            break;
        }
    }
    return ListStyle::Disc;
}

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
    void groupStart();
    void groupEnd();
    void destinationLeft(Destination left);
    void skipToken(const Token &token);
    void fallbackToken(const Token &token);
    void controlWord(const ControlWord &word, const Token &token);
    void characterProperty(const ControlWord &word, const Token &token);
    void paragraphProperty(const ControlWord &word, const Token &token);
    void listWord(const ControlWord &word, const Token &token);
    void pictureWord(const ControlWord &word, const Token &token);
    void tableWord(const ControlWord &word, const Token &token);
    void destination(ControlAction action);
    void hexByte(uchar byte);
    void textBytes(QByteArrayView bytes);

    void characters(QStringView characters);
    void unicodeCharacter(char16_t character);
    void fontTableText(QStringView characters);
    void colorTableText(QStringView characters);
    void documentText(QStringView characters);
    void documentTextAppended(qsizetype length);
    void documentContent();
    void appendMark(char16_t mark, bool plainParagraph = false);
    qsizetype settledEnd() const;
    void givePart(qsizetype end, bool last);
    void extendRuns(qsizetype length, int format);
    void recordParagraph();
    void flushSurrogate();
    void paragraphBreak();
    void sectionBreak();
    void cellBreak(int depth);
    void rowBreak(int depth);
    void enterTableDepth(int depth);
    void openTable(bool holdsTable);
    void startCell(bool holdsTable);
    void closeTable();
    void noteMark();
    void endnote();
    void finishPicture();

    int tableDepth() const;
    int contentDepth() const;
    void chopText(qsizetype from);
    void cellOutsideTable();
    int nestedDepth() const;
    Paragraph currentParagraph();
    int listIndex(const ParagraphState &paragraph);
    bool associatedForAll() const { return m_state.doubleByte || m_state.rightToLeft; }
    int effectiveFont(bool associated) const;
    const CodePage &codePage();
    void formatChanged() { m_state.format = m_state.rightToLeftFormat = -1; }
    int currentFormat();
    int rightToLeftFormat();
    CharacterFormat characterFormat(bool associated) const;
    int formatIndex(const CharacterFormat &format);
    int formatIndex(bool associated);
    // The font or colour table changed: the same indexes may stand for other formats now.
    void tablesChanged() { m_formatsByKey.clear(); }
    Font font(int font) const;
    void finishFontTable();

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
    // The \cellx of the row being defined, per table depth.
    std::array<std::vector<int>, maxTableDepth> m_cellRights;
    int m_rowDefinitionDepth = 1;

    PictureReader m_picture;

    int m_footnotes = 0;
    int m_endnotes = 0;
    qsizetype m_lastMarkStart = -1; // the last footnote mark, while it ends the text
    int m_lastMarkFormat = 0;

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
    char16_t m_highSurrogate = 0;
    QString m_decoded;
    // The paragraph before the current one starts here: the mark after it may yet become a
    // table's first cell.
    qsizetype m_previousParagraphStart = 0;

    // Reading in parts: what the parts gave so far.
    const ReadPart *m_part = nullptr;
    qsizetype *m_bytesRead = nullptr;
    qsizetype m_partCharacters = 0;
    qsizetype m_givenText = 0;
    qsizetype m_givenParagraphEnds = 0;
    size_t m_givenRun = 0;        // the run that holds the first character not given
    qsizetype m_givenRunPart = 0; // its characters given
    size_t m_givenParagraphs = 0;
    size_t m_givenFormats = 0;
    size_t m_givenLists = 0;
    size_t m_givenTables = 0;
    size_t m_givenImages = 0;

    const CodePage *m_codePage = nullptr;
    int m_codePageFont = std::numeric_limits<int>::min();
};

RichText Reader::read()
{
    m_result.text.reserve(textRoom(m_tokenizer.size()));
    while (!m_finished) {
        const Token token = m_tokenizer.next();
        if (token.kind == TokenKind::End)
            break;
        if (m_skipDepth >= 0) {
            skipToken(token);
            continue;
        }
        if (m_starred) {
            m_starred = false;
            const ControlWord *word
                = token.kind == TokenKind::ControlWord ? findControlWord(token.text) : nullptr;
            if (!word || word->action < ControlAction::FontTable
                || word->action == ControlAction::SkippedDestination) {
                m_skipDepth = 0;
                skipToken(token);
                continue;
            }
        }
        if (m_fallbackLeft > 0 && token.kind != TokenKind::GroupStart
            && token.kind != TokenKind::GroupEnd) {
            fallbackToken(token);
            continue;
        }
        m_fallbackLeft = 0;
        switch (token.kind) {
        case TokenKind::GroupStart:
            groupStart();
            break;
        case TokenKind::GroupEnd:
            groupEnd();
            break;
        case TokenKind::ControlWord:
        case TokenKind::ControlSymbol:
            if (const ControlWord *word = findControlWord(token.kind == TokenKind::ControlWord
                                                              ? token.text
                                                              : QByteArrayView(&token.symbol, 1))) {
                Token inRange = token;
                const ParameterRange range = parameterRange(word->action);
                inRange.parameter = std::clamp(token.parameter, range.min, range.max);
                controlWord(*word, inRange);
            }
            break;
        case TokenKind::HexByte:
            hexByte(token.byte);
            break;
        case TokenKind::Text:
            textBytes(token.text);
            break;
        case TokenKind::End:
            break;
        }
    }
    flushSurrogate();
    if (m_state.destination == Destination::FontTable)
        finishFontTable();
    while (!m_openTables.empty())
        closeTable();
    m_result.defaultFont = font(m_defaultFont);
    if (m_part)
        givePart(m_result.text.size(), true);
    return std::move(m_result);
}

void Reader::readInParts(qsizetype partCharacters,
                         const ReadPart &part,
                         RichText &&room,
                         qsizetype &bytesRead)
{
    m_result = std::move(room);
    m_part = &part;
    m_bytesRead = &bytesRead;
    m_partCharacters = std::max<qsizetype>(partCharacters, 1);
    read();
}

// Where the text stops changing: before the paragraph ahead of the current one, whose end may
// yet become a table's first cell, and before any open table. What else is taken back (a
// footnote's number, a list's marker text) lies in the current paragraph or in an open table.
qsizetype Reader::settledEnd() const
{
    qsizetype end = m_previousParagraphStart;
    if (!m_openTables.empty())
        end = std::min(end, m_result.tables[m_openTables.front().table].start);
    return end;
}

void Reader::givePart(qsizetype end, bool last)
{
    RichText part;
    part.text = m_result.text.mid(m_givenText, end - m_givenText);
    // The runs before the end no longer change, but for the last one's length beyond it.
    for (qsizetype left = end - m_givenText; left > 0;) {
        const TextRun &run = m_result.runs[m_givenRun];
        const qsizetype taken = std::min(left, run.length - m_givenRunPart);
        part.runs.push_back({taken, run.format});
        left -= taken;
        m_givenRunPart += taken;
        if (m_givenRunPart == run.length) {
            ++m_givenRun;
            m_givenRunPart = 0;
        }
    }
    m_givenParagraphEnds += std::count_if(part.text.cbegin(), part.text.cend(), isParagraphEnd);
    const size_t paragraphs
        = last ? m_result.paragraphs.size()
               : std::min(m_result.paragraphs.size(), size_t(m_givenParagraphEnds) + 1);
    part.paragraphs.assign(m_result.paragraphs.begin() + qsizetype(m_givenParagraphs),
                           m_result.paragraphs.begin() + qsizetype(paragraphs));
    m_givenParagraphs = paragraphs;
    const auto giveNew = [](const auto &all, size_t &given, auto &to, size_t upTo) {
        to.assign(all.begin() + qsizetype(given), all.begin() + qsizetype(upTo));
        given = upTo;
    };
    giveNew(m_result.formats, m_givenFormats, part.formats, m_result.formats.size());
    giveNew(m_result.lists, m_givenLists, part.lists, m_result.lists.size());
    giveNew(m_result.images, m_givenImages, part.images, m_result.images.size());
    // Tables that start before the end are closed: an open one holds the end back.
    size_t tables = m_givenTables;
    while (tables < m_result.tables.size() && (last || m_result.tables[tables].start < end))
        ++tables;
    giveNew(m_result.tables, m_givenTables, part.tables, tables);
    part.defaultFont = m_result.defaultFont;
    m_givenText = end;
    *m_bytesRead = last ? m_tokenizer.size() : m_tokenizer.position();
    (*m_part)(std::move(part), last);
}

void Reader::groupStart()
{
    flushSurrogate();
    if (m_savedStates.size() < maxKeptGroups && m_deepDestinations.empty()) {
        m_savedStates.push_back(m_state);
        return;
    }
    if (!m_deepDestinations.empty() && m_deepDestinations.back().first == m_state.destination)
        ++m_deepDestinations.back().second;
    else
        m_deepDestinations.emplace_back(m_state.destination, 1);
}

void Reader::groupEnd()
{
    flushSurrogate();
    if (!m_deepDestinations.empty()) {
        const Destination left = m_state.destination;
        m_state.destination = m_deepDestinations.back().first;
        if (--m_deepDestinations.back().second == 0)
            m_deepDestinations.pop_back();
        if (left != m_state.destination)
            destinationLeft(left);
        return;
    }
    if (m_savedStates.empty()) {
        m_finished = true;
        return;
    }
    GroupState &outer = m_savedStates.back();
    const Destination left = m_state.destination;
    if (left == Destination::OldListNumbering && outer.destination != left) {
        outer.paragraph.oldList = true;
        outer.paragraph.oldListStyle = m_oldListStyle;
        outer.paragraph.oldListLevel = m_oldListLevel;
        // The marker text before is for readers without numbering.
        if (m_oldListStyle && m_oldListTextStart >= m_paragraphStart
            && m_oldListTextEnd == m_result.text.size())
            chopText(m_oldListTextStart);
        m_oldListTextStart = -1;
    }
    if (m_state.oldListText && !outer.oldListText)
        m_oldListTextEnd = m_result.text.size();
    if (left == Destination::Document && outer.destination == Destination::Document
        && m_paragraphHasContent && m_pendingBreak == PendingBreak::None
        && !(m_state.paragraph == outer.paragraph)) {
        m_result.paragraphs.back() = currentParagraph();
        m_paragraphFromGroup = true;
    }
    m_state = std::move(outer);
    m_savedStates.pop_back();
    if (left != m_state.destination)
        destinationLeft(left);
    // The group that {\rtf opened is closed: what follows is not part of the document.
    m_finished = m_savedStates.empty();
}

// What a destination leaves behind when its group closes or another destination takes over.
void Reader::destinationLeft(Destination left)
{
    switch (left) {
    case Destination::FontTable:
        finishFontTable();
        break;
    case Destination::ColorTable:
        // A last colour may go without its semicolon.
        if (m_colorHasValue)
            colorTableText(u";");
        break;
    case Destination::ListDefinition:
        if (m_listId != 0)
            m_listDefinitions.insert(m_listId, m_listLevels);
        break;
    case Destination::LevelText:
        if (!m_listLevels.empty() && m_listLevels.back() == ListStyle::Disc)
            m_listLevels.back() = bulletStyle(m_levelText);
        break;
    case Destination::ListOverride:
        if (m_overrideNumber != 0)
            m_overrides.insert(m_overrideNumber, m_overrideListId);
        break;
    case Destination::Picture:
        finishPicture();
        break;
    default:
        break;
    }
}

// Inside an unread destination only the nesting counts, and \bin data must not be taken for
// braces.
void Reader::skipToken(const Token &token)
{
    switch (token.kind) {
    case TokenKind::GroupStart:
        ++m_skipDepth;
        break;
    case TokenKind::GroupEnd:
        if (m_skipDepth-- == 0)
            groupEnd();
        break;
    case TokenKind::ControlWord:
        if (token.hasParameter && token.text == "bin")
            m_tokenizer.takeBytes(token.parameter);
        break;
    default:
        break;
    }
}

// The characters that stand in for a \u character in readers without Unicode: a \'hh, a control
// word or symbol, or a byte of text counts as one each.
void Reader::fallbackToken(const Token &token)
{
    switch (token.kind) {
    case TokenKind::Text: {
        const QByteArrayView bytes = token.text;
        qsizetype position = 0;
        while (m_fallbackLeft > 0 && position < bytes.size()) {
            ++position;
            --m_fallbackLeft;
            // A UTF-8 character counts once, with its continuation bytes.
            if (m_literalText == LiteralText::Utf8) {
                while (position < bytes.size() && (uchar(bytes[position]) & 0xC0) == 0x80)
                    ++position;
            }
        }
        if (position < bytes.size())
            textBytes(bytes.sliced(position));
        break;
    }
    case TokenKind::ControlWord:
        if (token.hasParameter && token.text == "bin")
            m_tokenizer.takeBytes(token.parameter);
        --m_fallbackLeft;
        break;
    default:
        --m_fallbackLeft;
        break;
    }
}

void Reader::controlWord(const ControlWord &word, const Token &token)
{
    // A half waiting for its partner takes the state it was read in: only a \u right after it
    // may join it.
    if (word.action != ControlAction::Unicode)
        flushSurrogate();
    const bool inDocument = m_state.destination == Destination::Document;
    switch (word.action) {
    case ControlAction::Bold:
    case ControlAction::Italic:
    case ControlAction::Underline:
    case ControlAction::UnderlineNone:
    case ControlAction::Plain:
    case ControlAction::FontSize:
    case ControlAction::Color:
    case ControlAction::Strike:
    case ControlAction::Superscript:
    case ControlAction::Subscript:
    case ControlAction::NoSuperSub:
    case ControlAction::RaisedBy:
    case ControlAction::LoweredBy:
    case ControlAction::Highlight:
    case ControlAction::Shading:
    case ControlAction::RightToLeftText:
    case ControlAction::LeftToRightText:
    case ControlAction::AssociatedBold:
    case ControlAction::AssociatedItalic:
    case ControlAction::AssociatedFont:
    case ControlAction::AssociatedFontSize:
    case ControlAction::SingleByteText:
    case ControlAction::DoubleByteText:
        characterProperty(word, token);
        break;
    case ControlAction::Font:
        if (m_state.destination == Destination::FontTable) {
            m_fonts[token.parameter];
            tablesChanged();
        }
        m_state.font = token.parameter;
        formatChanged();
        break;
    case ControlAction::UnicodeSkip:
        m_state.unicodeSkip = token.hasParameter ? token.parameter : 1;
        break;
    case ControlAction::ParagraphDefault:
    case ControlAction::AlignLeft:
    case ControlAction::AlignRight:
    case ControlAction::AlignCenter:
    case ControlAction::AlignJustify:
    case ControlAction::RightToLeftParagraph:
    case ControlAction::LeftToRightParagraph:
    case ControlAction::InTable:
    case ControlAction::TableDepth:
    case ControlAction::ListOverrideNumber:
    case ControlAction::ListLevelNumber:
        paragraphProperty(word, token);
        break;
    case ControlAction::RowDefaults:
    case ControlAction::CellRight:
        tableWord(word, token);
        break;
    case ControlAction::LevelNumberFormat:
    case ControlAction::ListId:
    case ControlAction::OldListBody:
    case ControlAction::OldListBullet:
    case ControlAction::OldListLevel:
    case ControlAction::OldListContinue:
    case ControlAction::OldListDecimal:
    case ControlAction::OldListUpperRoman:
    case ControlAction::OldListLowerRoman:
    case ControlAction::OldListUpperAlpha:
    case ControlAction::OldListLowerAlpha:
        listWord(word, token);
        break;
    case ControlAction::PngPicture:
    case ControlAction::JpegPicture:
    case ControlAction::OtherPicture:
    case ControlAction::PictureWidth:
    case ControlAction::PictureHeight:
    case ControlAction::PictureGoalWidth:
    case ControlAction::PictureGoalHeight:
    case ControlAction::PictureScaleX:
    case ControlAction::PictureScaleY:
        pictureWord(word, token);
        break;
    case ControlAction::NoteMark:
        if (inDocument)
            noteMark();
        break;
    case ControlAction::Endnote:
        if (m_state.destination == Destination::Note)
            endnote();
        break;
    case ControlAction::Character:
        characters(QStringView(&word.character, 1));
        break;
    case ControlAction::Unicode:
        // Values from -32768 to 65535 name a 16-bit unit; any other is no character, and the
        // fallback shows instead.
        if (token.parameter < -32768 || token.parameter > 65535)
            break;
        // The writer puts a NUL the document holds as \u0: it comes back, where other control
        // characters from escapes are noise.
        if (token.parameter == 0)
            characters(QStringView(u"\0", 1));
        else
            unicodeCharacter(char16_t(token.parameter & 0xFFFF));
        m_fallbackLeft = m_state.unicodeSkip;
        break;
    case ControlAction::Paragraph:
        if (inDocument)
            paragraphBreak();
        break;
    case ControlAction::SectionBreak:
        if (inDocument)
            sectionBreak();
        break;
    case ControlAction::Line:
        characters(u"\u2028");
        break;
    case ControlAction::Tab:
        characters(u"\t");
        break;
    case ControlAction::Cell:
        if (inDocument)
            cellBreak(word.name == "nestcell" ? nestedDepth() : 1);
        break;
    case ControlAction::Row:
        if (inDocument || m_state.destination == Destination::TableProperties)
            rowBreak(word.name == "nestrow" ? nestedDepth() : 1);
        break;
    case ControlAction::Binary:
        if (token.hasParameter) {
            const QByteArrayView bytes = m_tokenizer.takeBytes(token.parameter);
            if (m_state.destination == Destination::Picture)
                m_picture.binary(bytes);
        }
        break;
    case ControlAction::StarredDestination:
        m_starred = true;
        break;
    case ControlAction::CharsetAnsi:
        m_documentCodePage = 1252;
        m_codePage = nullptr;
        break;
    case ControlAction::CharsetMac:
        m_documentCodePage = 10000;
        m_codePage = nullptr;
        break;
    case ControlAction::CharsetPc:
        m_documentCodePage = 437;
        m_codePage = nullptr;
        break;
    case ControlAction::CharsetPca:
        m_documentCodePage = 850;
        m_codePage = nullptr;
        break;
    case ControlAction::AnsiCodePage:
        m_documentCodePage = CodePage::get(token.parameter).number();
        m_codePage = nullptr;
        break;
    case ControlAction::DefaultFont:
        m_defaultFont = token.parameter;
        m_codePage = nullptr;
        tablesChanged();
        formatChanged();
        break;
    case ControlAction::FontCharset:
        if (m_state.destination == Destination::FontTable) {
            FontEntry &entry = m_fonts[m_state.font];
            tablesChanged();
            entry.codePage = CodePage::ofCharset(token.parameter);
            entry.symbolCharset = token.parameter == 2;
            m_codePage = nullptr;
        }
        break;
    case ControlAction::FontFamily:
        if (m_state.destination == Destination::FontTable) {
            m_fonts[m_state.font].family = FontFamily(word.character);
            tablesChanged();
        }
        break;
    case ControlAction::FontCodePage:
        if (m_state.destination == Destination::FontTable && token.parameter != 0) {
            m_fonts[m_state.font].codePage = CodePage::get(token.parameter).number();
            tablesChanged();
            m_codePage = nullptr;
        }
        break;
    case ControlAction::Red:
    case ControlAction::Green:
    case ControlAction::Blue:
        if (m_state.destination == Destination::ColorTable) {
            (word.action == ControlAction::Red     ? m_red
             : word.action == ControlAction::Green ? m_green
                                                   : m_blue)
                = token.parameter;
            m_colorHasValue = true;
        }
        break;
    default:
        destination(word.action);
        break;
    }
}

void Reader::characterProperty(const ControlWord &word, const Token &token)
{
    const bool on = !token.hasParameter || token.parameter != 0;
    switch (word.action) {
    case ControlAction::Bold:
        m_state.bold = on;
        break;
    case ControlAction::Italic:
        m_state.italic = on;
        break;
    case ControlAction::Underline:
        m_state.underline = on;
        break;
    case ControlAction::UnderlineNone:
        m_state.underline = false;
        break;
    case ControlAction::Strike:
        m_state.strike = on;
        break;
    case ControlAction::Superscript:
        m_state.vertical = on ? VerticalPosition::Superscript : VerticalPosition::Normal;
        break;
    case ControlAction::Subscript:
        m_state.vertical = on ? VerticalPosition::Subscript : VerticalPosition::Normal;
        break;
    case ControlAction::NoSuperSub:
        m_state.vertical = VerticalPosition::Normal;
        break;
    case ControlAction::RaisedBy:
        m_state.vertical = !token.hasParameter || token.parameter > 0
                               ? VerticalPosition::Superscript
                               : VerticalPosition::Normal;
        break;
    case ControlAction::LoweredBy:
        m_state.vertical = !token.hasParameter || token.parameter > 0 ? VerticalPosition::Subscript
                                                                      : VerticalPosition::Normal;
        break;
    case ControlAction::Highlight:
    case ControlAction::Shading:
        m_state.background = token.parameter;
        break;
    case ControlAction::RightToLeftText:
        m_state.rightToLeft = true;
        break;
    case ControlAction::LeftToRightText:
        m_state.rightToLeft = false;
        break;
    case ControlAction::Plain:
        m_state.bold = m_state.italic = m_state.underline = m_state.strike = false;
        m_state.vertical = VerticalPosition::Normal;
        m_state.font = -1;
        m_state.halfPoints = defaultHalfPoints;
        m_state.color = m_state.background = 0;
        m_state.doubleByte = m_state.rightToLeft = false;
        m_state.associatedBold = m_state.associatedItalic = std::nullopt;
        m_state.associatedFont = m_state.associatedHalfPoints = std::nullopt;
        break;
    case ControlAction::FontSize:
        m_state.halfPoints = halfPoints(token);
        break;
    case ControlAction::Color:
        m_state.color = token.parameter;
        break;
    case ControlAction::AssociatedBold:
        m_state.associatedBold = on;
        break;
    case ControlAction::AssociatedItalic:
        m_state.associatedItalic = on;
        break;
    case ControlAction::AssociatedFont:
        m_state.associatedFont = token.parameter;
        break;
    case ControlAction::AssociatedFontSize:
        m_state.associatedHalfPoints = halfPoints(token);
        break;
    case ControlAction::SingleByteText:
        m_state.doubleByte = false;
        break;
    case ControlAction::DoubleByteText:
        m_state.doubleByte = true;
        break;
    default:
        return;
    }
    formatChanged();
}

void Reader::paragraphProperty(const ControlWord &word, const Token &token)
{
    ParagraphState &paragraph = m_state.paragraph;
    switch (word.action) {
    case ControlAction::ParagraphDefault:
        paragraph = ParagraphState();
        break;
    case ControlAction::AlignLeft:
        paragraph.alignment = ParagraphAlignment::Left;
        break;
    case ControlAction::AlignRight:
        paragraph.alignment = ParagraphAlignment::Right;
        break;
    case ControlAction::AlignCenter:
        paragraph.alignment = ParagraphAlignment::Center;
        break;
    case ControlAction::AlignJustify:
        paragraph.alignment = ParagraphAlignment::Justify;
        break;
    case ControlAction::RightToLeftParagraph:
        paragraph.direction = ParagraphDirection::RightToLeft;
        break;
    case ControlAction::LeftToRightParagraph:
        paragraph.direction = ParagraphDirection::LeftToRight;
        break;
    case ControlAction::InTable:
        paragraph.inTable = true;
        break;
    case ControlAction::TableDepth:
        paragraph.tableDepth = token.parameter;
        break;
    case ControlAction::ListOverrideNumber:
        if (m_state.destination == Destination::ListOverride)
            m_overrideNumber = token.parameter;
        else
            paragraph.listOverride = token.parameter;
        break;
    case ControlAction::ListLevelNumber:
        paragraph.listLevel = token.parameter;
        break;
    default:
        return;
    }
    if (m_state.destination == Destination::Document)
        m_paragraphFromGroup = false;
}

void Reader::tableWord(const ControlWord &word, const Token &token)
{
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

void Reader::listWord(const ControlWord &word, const Token &token)
{
    const bool oldList = m_state.destination == Destination::OldListNumbering;
    switch (word.action) {
    case ControlAction::LevelNumberFormat:
        if (m_state.destination == Destination::ListLevel && !m_listLevels.empty())
            m_listLevels.back() = levelStyle(token.parameter);
        return;
    case ControlAction::ListId:
        if (m_state.destination == Destination::ListDefinition)
            m_listId = token.parameter;
        else if (m_state.destination == Destination::ListOverride)
            m_overrideListId = token.parameter;
        return;
    default:
        break;
    }
    if (!oldList)
        return;
    switch (word.action) {
    case ControlAction::OldListBody:
        m_oldListLevel = 0;
        break;
    case ControlAction::OldListBullet:
        m_oldListLevel = 0;
        m_oldListStyle = ListStyle::Disc;
        break;
    case ControlAction::OldListLevel:
        m_oldListLevel = token.parameter - 1;
        break;
    case ControlAction::OldListContinue:
        m_oldListStyle = std::nullopt;
        break;
    case ControlAction::OldListDecimal:
        m_oldListStyle = ListStyle::Decimal;
        break;
    case ControlAction::OldListUpperRoman:
        m_oldListStyle = ListStyle::UpperRoman;
        break;
    case ControlAction::OldListLowerRoman:
        m_oldListStyle = ListStyle::LowerRoman;
        break;
    case ControlAction::OldListUpperAlpha:
        m_oldListStyle = ListStyle::UpperAlpha;
        break;
    case ControlAction::OldListLowerAlpha:
        m_oldListStyle = ListStyle::LowerAlpha;
        break;
    default:
        break;
    }
}

void Reader::pictureWord(const ControlWord &word, const Token &token)
{
    if (m_state.destination != Destination::Picture)
        return;
    using Dimension = PictureReader::Dimension;
    switch (word.action) {
    case ControlAction::PngPicture:
        m_picture.setKind(PictureReader::Kind::Png);
        break;
    case ControlAction::JpegPicture:
        m_picture.setKind(PictureReader::Kind::Jpeg);
        break;
    case ControlAction::OtherPicture:
        m_picture.setKind(PictureReader::Kind::Other);
        break;
    case ControlAction::PictureWidth:
        m_picture.setDimension(Dimension::Width, token.parameter);
        break;
    case ControlAction::PictureHeight:
        m_picture.setDimension(Dimension::Height, token.parameter);
        break;
    case ControlAction::PictureGoalWidth:
        m_picture.setDimension(Dimension::GoalWidth, token.parameter);
        break;
    case ControlAction::PictureGoalHeight:
        m_picture.setDimension(Dimension::GoalHeight, token.parameter);
        break;
    case ControlAction::PictureScaleX:
        m_picture.setDimension(Dimension::ScaleX, token.parameter);
        break;
    case ControlAction::PictureScaleY:
        m_picture.setDimension(Dimension::ScaleY, token.parameter);
        break;
    default:
        break;
    }
}

void Reader::destination(ControlAction action)
{
    const Destination current = m_state.destination;
    const bool fromText = current == Destination::Document || current == Destination::Hidden;
    std::optional<Destination> entered;
    switch (action) {
    case ControlAction::FontTable:
        entered = Destination::FontTable;
        break;
    case ControlAction::FontAlternative:
        if (current == Destination::FontTable)
            entered = Destination::FontAlternative;
        break;
    case ControlAction::ColorTable:
        entered = Destination::ColorTable;
        m_colorHasValue = false;
        break;
    case ControlAction::FieldDestination:
        if (fromText) {
            entered = Destination::Hidden;
            m_fieldInstruction.clear();
        }
        break;
    case ControlAction::FieldInstruction:
        if (current == Destination::Hidden)
            entered = Destination::FieldInstruction;
        break;
    case ControlAction::FieldResult:
        if (fromText) {
            entered = Destination::Document;
            if (const std::optional<QString> target = hyperlinkTarget(m_fieldInstruction)) {
                m_state.link = *target;
                formatChanged();
            }
        }
        break;
    case ControlAction::TextDestination:
        if (fromText)
            entered = Destination::Document;
        break;
    case ControlAction::OldListText:
        if (fromText) {
            entered = Destination::Document;
            if (current == Destination::Document) {
                documentContent();
                m_oldListTextStart = m_result.text.size();
                m_state.oldListText = true;
            }
        }
        break;
    case ControlAction::ListText:
        // The marker is shown by the list, where the list table defines it.
        if (fromText && !m_haveListTable)
            entered = Destination::Document;
        break;
    case ControlAction::Footnote:
        if (fromText)
            entered = Destination::Note;
        break;
    case ControlAction::ListTable:
        if (fromText) {
            entered = Destination::ListTable;
            m_haveListTable = true;
        }
        break;
    case ControlAction::ListDefinition:
        if (current == Destination::ListTable) {
            entered = Destination::ListDefinition;
            m_listLevels.clear();
            m_listId = 0;
        }
        break;
    case ControlAction::ListLevel:
        if (current == Destination::ListDefinition && m_listLevels.size() <= size_t(maxListLevel)) {
            entered = Destination::ListLevel;
            m_listLevels.emplace_back(ListStyle::Decimal);
        }
        break;
    case ControlAction::LevelText:
        if (current == Destination::ListLevel) {
            entered = Destination::LevelText;
            m_levelText.clear();
        }
        break;
    case ControlAction::ListOverrideTable:
        if (fromText)
            entered = Destination::ListOverrideTable;
        break;
    case ControlAction::ListOverride:
        if (current == Destination::ListOverrideTable) {
            entered = Destination::ListOverride;
            m_overrideListId = m_overrideNumber = 0;
        }
        break;
    case ControlAction::OldListNumbering:
        if (fromText) {
            entered = Destination::OldListNumbering;
            m_oldListStyle = ListStyle::Decimal;
            m_oldListLevel = 0;
        }
        break;
    case ControlAction::TableProperties:
        if (fromText)
            entered = Destination::TableProperties;
        break;
    case ControlAction::Picture:
        if (fromText) {
            entered = Destination::Picture;
            m_picture = PictureReader();
        }
        break;
    default:
        break;
    }
    if (!entered) {
        m_skipDepth = 0;
        return;
    }
    // The alternative is part of the font table's entry, which stays open.
    if (current != *entered && current != Destination::Document && current != Destination::Hidden
        && *entered != Destination::FontAlternative)
        destinationLeft(current);
    m_state.destination = *entered;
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

int Reader::effectiveFont(bool associated) const
{
    const int font = associated && m_state.associatedFont ? *m_state.associatedFont : m_state.font;
    return font >= 0 ? font : m_defaultFont;
}

const CodePage &Reader::codePage()
{
    const int font = effectiveFont(associatedForAll());
    if (!m_codePage || m_codePageFont != font) {
        const auto entry = m_fonts.constFind(font);
        const int number = entry != m_fonts.cend() && entry->codePage != 0 ? entry->codePage
                                                                           : m_documentCodePage;
        m_codePage = &CodePage::get(number);
        m_codePageFont = font;
    }
    return *m_codePage;
}

void Reader::hexByte(uchar byte)
{
    const CodePage &page = codePage();
    if (page.isLeadByte(byte)) {
        uchar trail = 0;
        const char32_t codePoint
            = m_tokenizer.takeTrailByte(&trail) ? page.decode(byte, trail) : replacementCharacter;
        const char32_t units[] = {codePoint};
        characters(QString::fromUcs4(units, 1));
        return;
    }
    unicodeCharacter(page.decode(byte));
}

void Reader::textBytes(QByteArrayView bytes)
{
    if (m_state.destination == Destination::Picture) {
        m_picture.hexText(bytes);
        return;
    }
    const auto isAscii = [](char c) {
        return uchar(c) < 0x80;
    };
    if (m_literalText == LiteralText::Utf8 && !std::all_of(bytes.begin(), bytes.end(), isAscii)) {
        const QString decoded = QString::fromUtf8(bytes);
        for (const QChar c : decoded)
            unicodeCharacter(c.unicode());
        return;
    }
    // Line ends never reach here; other control characters are noise, but a tab is a tab.
    const auto visible = [](char c) {
        return uchar(c) >= 0x20 || c == '\t';
    };
    if (std::none_of(bytes.begin(), bytes.end(), visible))
        return;

    // Most of a file is text for the document: it is decoded straight into it.
    const bool toDocument = m_state.destination == Destination::Document;
    if (toDocument) {
        flushSurrogate();
        documentContent();
    } else {
        m_decoded.clear();
    }
    QString &out = toDocument ? m_result.text : m_decoded;
    const CodePage &page = codePage();
    const qsizetype start = out.size();
    // A byte gives at most one UTF-16 unit; a double-byte pair at most two.
    out.resize(start + bytes.size());
    char16_t *write = reinterpret_cast<char16_t *>(out.data()) + start;
    const qsizetype size = bytes.size();
    // A symbol font moves even ASCII to its private use area.
    const uchar ascii = page.number() == CodePage::symbol ? 0x20 : 0x80;
    for (qsizetype i = 0; i < size; ++i) {
        const uchar byte = uchar(bytes[i]);
        if (byte < ascii) {
            if (visible(char(byte)))
                *write++ = byte;
        } else if (page.isLeadByte(byte)) {
            uchar trail = 0;
            bool paired = false;
            if (i + 1 < size) {
                trail = uchar(bytes[i + 1]);
                // A byte below 0x40 is never a trail byte: it stays a character of its own.
                paired = trail >= 0x40;
                i += paired ? 1 : 0;
            } else {
                paired = m_tokenizer.takeTrailByte(&trail);
            }
            const char32_t codePoint = paired ? page.decode(byte, trail) : replacementCharacter;
            if (QChar::requiresSurrogates(codePoint)) {
                *write++ = QChar::highSurrogate(codePoint);
                *write++ = QChar::lowSurrogate(codePoint);
            } else if (isTextCharacter(char16_t(codePoint))) {
                *write++ = char16_t(codePoint);
            }
        } else {
            *write++ = page.decode(byte);
        }
    }
    const qsizetype end = write - reinterpret_cast<const char16_t *>(out.constData());
    out.resize(end);
    if (!toDocument)
        characters(m_decoded);
    else if (end > start)
        documentTextAppended(end - start);
}

void Reader::characters(QStringView text)
{
    if (text.isEmpty())
        return;
    flushSurrogate();
    switch (m_state.destination) {
    case Destination::Document:
        documentText(text);
        break;
    case Destination::FontTable:
        fontTableText(text);
        break;
    case Destination::FontAlternative:
        // A semicolon ends a font table entry, so no name written back can hold one.
        m_fonts[m_state.font].alternative.append(text);
        m_fonts[m_state.font].alternative.remove(u';');
        tablesChanged();
        break;
    case Destination::ColorTable:
        colorTableText(text);
        break;
    case Destination::FieldInstruction:
        if (m_fieldInstruction.size() < maxFieldInstruction)
            m_fieldInstruction.append(text);
        break;
    case Destination::LevelText:
        if (m_levelText.size() < maxFieldInstruction)
            m_levelText.append(text);
        break;
    default:
        break;
    }
}

// Surrogate halves written as two \u join; a half on its own stays as it is, as the document that
// was written held it.
void Reader::unicodeCharacter(char16_t character)
{
    if (!isTextCharacter(character)) {
        if (character == QChar::ParagraphSeparator && m_state.destination == Destination::Document)
            paragraphBreak();
        return;
    }
    if (QChar::isHighSurrogate(character)) {
        flushSurrogate();
        m_highSurrogate = character;
        return;
    }
    if (QChar::isLowSurrogate(character)) {
        if (m_highSurrogate == 0) {
            characters(QStringView(&character, 1));
            return;
        }
        const char16_t pair[] = {m_highSurrogate, character};
        m_highSurrogate = 0;
        characters(QStringView(pair, 2));
        return;
    }
    characters(QStringView(&character, 1));
}

void Reader::flushSurrogate()
{
    if (m_highSurrogate == 0)
        return;
    const char16_t half = std::exchange(m_highSurrogate, 0);
    characters(QStringView(&half, 1));
}

// Font names end at a semicolon; a font in braces of its own may leave it out.
void Reader::fontTableText(QStringView text)
{
    FontEntry &entry = m_fonts[m_state.font];
    tablesChanged();
    for (const QChar c : text) {
        if (c == u';')
            entry.complete = true;
        else if (!entry.complete)
            entry.name.append(c);
    }
}

void Reader::finishFontTable()
{
    for (FontEntry &entry : m_fonts) {
        entry.name = entry.name.trimmed();
        entry.alternative = entry.alternative.trimmed();
        if (entry.symbolCharset && isSymbolFont(entry.name))
            entry.codePage = CodePage::symbol;
    }
    m_codePage = nullptr;
    tablesChanged();
    formatChanged();
}

// Each semicolon ends an entry; an entry without components is the automatic colour.
void Reader::colorTableText(QStringView text)
{
    for (const QChar c : text) {
        if (c != u';')
            continue;
        m_colors.push_back(m_colorHasValue ? std::optional(qRgb(m_red, m_green, m_blue))
                                           : std::nullopt);
        tablesChanged();
        m_red = m_green = m_blue = 0;
        m_colorHasValue = false;
    }
}

Font Reader::font(int font) const
{
    auto entry = m_fonts.constFind(font);
    if (entry == m_fonts.cend() && font != m_defaultFont)
        entry = m_fonts.constFind(m_defaultFont);
    if (entry == m_fonts.cend())
        return {};
    return {entry->name, entry->alternative, entry->family};
}

CharacterFormat Reader::characterFormat(bool associated) const
{
    CharacterFormat format;
    format.bold = associated ? m_state.associatedBold.value_or(m_state.bold) : m_state.bold;
    format.italic = associated ? m_state.associatedItalic.value_or(m_state.italic) : m_state.italic;
    format.underline = m_state.underline;
    format.strike = m_state.strike;
    format.vertical = m_state.vertical;
    format.font = font(effectiveFont(associated));
    format.pointSize = (associated ? m_state.associatedHalfPoints.value_or(m_state.halfPoints)
                                   : m_state.halfPoints)
                       / 2.0;
    if (m_state.color >= 0 && size_t(m_state.color) < m_colors.size())
        format.color = m_colors[size_t(m_state.color)];
    if (m_state.background > 0 && size_t(m_state.background) < m_colors.size())
        format.background = m_colors[size_t(m_state.background)];
    format.link = m_state.link;
    return format;
}

int Reader::formatIndex(const CharacterFormat &format)
{
    auto entry = m_formatIndexes.constFind(format);
    if (entry == m_formatIndexes.cend()) {
        entry = m_formatIndexes.insert(format, int(m_result.formats.size()));
        m_result.formats.push_back(format);
    }
    return *entry;
}

// A link's target is no index, so formats of links are looked up by their whole value.
int Reader::formatIndex(bool associated)
{
    if (!m_state.link.isEmpty())
        return formatIndex(characterFormat(associated));
    const bool bold = associated ? m_state.associatedBold.value_or(m_state.bold) : m_state.bold;
    const bool italic
        = associated ? m_state.associatedItalic.value_or(m_state.italic) : m_state.italic;
    FormatKey key;
    key.font = effectiveFont(associated);
    key.color = m_state.color;
    key.background = m_state.background;
    key.halfPoints = associated ? m_state.associatedHalfPoints.value_or(m_state.halfPoints)
                                : m_state.halfPoints;
    key.flags = quint8(bold | italic << 1 | m_state.underline << 2 | m_state.strike << 3);
    key.vertical = m_state.vertical;
    auto known = m_formatsByKey.constFind(key);
    if (known == m_formatsByKey.cend())
        known = m_formatsByKey.insert(key, formatIndex(characterFormat(associated)));
    return *known;
}

int Reader::currentFormat()
{
    if (m_state.format < 0)
        m_state.format = formatIndex(associatedForAll());
    return m_state.format;
}

int Reader::rightToLeftFormat()
{
    if (m_state.rightToLeftFormat < 0)
        m_state.rightToLeftFormat = formatIndex(true);
    return m_state.rightToLeftFormat;
}

void Reader::documentText(QStringView text)
{
    documentContent();
    m_result.text.append(text);
    documentTextAppended(text.size());
}

// Right-to-left characters among the text just appended take the associated properties. Their
// format is made only when there are any.
void Reader::documentTextAppended(qsizetype length)
{
    const int format = currentFormat();
    const qsizetype end = m_result.text.size();
    const QChar *text = m_result.text.constData();
    qsizetype position = end - length;
    const bool associated = m_state.associatedBold || m_state.associatedItalic
                            || m_state.associatedFont || m_state.associatedHalfPoints;
    if (associated && !associatedForAll()) {
        while (position < end && !isRightToLeft(text[position].unicode()))
            ++position;
    } else {
        position = end;
    }
    if (position == end || rightToLeftFormat() == format) {
        extendRuns(length, format);
    } else {
        const int rightToLeft = rightToLeftFormat();
        extendRuns(position - (end - length), format);
        while (position < end) {
            const bool reversed = isRightToLeft(text[position].unicode());
            qsizetype next = position + 1;
            while (next < end && isRightToLeft(text[next].unicode()) == reversed)
                ++next;
            extendRuns(next - position, reversed ? rightToLeft : format);
            position = next;
        }
    }
    m_paragraphHasContent = true;
    recordParagraph();
}

// Text or a picture is coming: the breaks before it are written, and the tables it stands in
// opened or closed.
void Reader::documentContent()
{
    enterTableDepth(contentDepth());
    m_lastMarkStart = -1;
}

void Reader::appendMark(char16_t mark, bool plainParagraph)
{
    if (m_result.paragraphs.back().list < 0)
        ++m_oldListSequence;
    m_result.text.append(QChar(mark));
    extendRuns(1, currentFormat());
    m_result.paragraphs.push_back(plainParagraph ? Paragraph() : currentParagraph());
    m_paragraphHasContent = false;
    m_paragraphFromGroup = false;
    m_previousParagraphStart = m_paragraphStart;
    m_paragraphStart = m_result.text.size();
    m_oldListTextStart = -1;
    if (m_part) {
        const qsizetype end = settledEnd();
        if (end - m_givenText >= m_partCharacters)
            givePart(end, false);
    }
}

// The last characters of the text take the format.
void Reader::extendRuns(qsizetype length, int format)
{
    if (length == 0)
        return;
    if (!m_result.runs.empty() && m_result.runs.back().format == format)
        m_result.runs.back().length += length;
    else
        m_result.runs.push_back({length, format});
}

void Reader::recordParagraph()
{
    if (!m_paragraphFromGroup)
        m_result.paragraphs.back() = currentParagraph();
}

Paragraph Reader::currentParagraph()
{
    const ParagraphState &paragraph = m_state.paragraph;
    // In a right-to-left paragraph \ql means the start of the line, the right, and \qr the end.
    return {mirroredAlignment(paragraph.alignment,
                              paragraph.direction == ParagraphDirection::RightToLeft),
            listIndex(paragraph),
            paragraph.direction};
}

int Reader::listIndex(const ParagraphState &paragraph)
{
    std::optional<ListStyle> style;
    int level = 0;
    quint64 key = 0;
    if (paragraph.listOverride != 0) {
        level = paragraph.listLevel;
        key = quint64(quint32(paragraph.listOverride)) << 8 | quint64(level);
        if (const auto known = m_listIndexes.constFind(key); known != m_listIndexes.cend())
            return *known;
        const auto override = m_overrides.constFind(paragraph.listOverride);
        const auto definition = override != m_overrides.cend()
                                    ? m_listDefinitions.constFind(*override)
                                    : m_listDefinitions.cend();
        if (definition != m_listDefinitions.cend() && !definition->empty())
            style = (*definition)[std::min(size_t(level), definition->size() - 1)];
    } else if (paragraph.oldList && paragraph.oldListStyle) {
        style = paragraph.oldListStyle;
        level = paragraph.oldListLevel;
        key = quint64(1) << 63 | quint64(m_oldListSequence) << 16 | quint64(*style) << 8
              | quint64(level);
        if (const auto known = m_listIndexes.constFind(key); known != m_listIndexes.cend())
            return *known;
    } else {
        return -1;
    }
    int index = -1;
    if (style) {
        index = int(m_result.lists.size());
        m_result.lists.push_back({*style, level});
    }
    m_listIndexes.insert(key, index);
    return index;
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

void Reader::paragraphBreak()
{
    flushSurrogate();
    documentContent();
    // The paragraph takes the properties in force at its end.
    recordParagraph();
    m_pendingBreak = PendingBreak::Paragraph;
}

// A page or section break ends the paragraph, but at the start of one it adds no empty
// paragraph: the break falls before it.
void Reader::sectionBreak()
{
    if (m_pendingBreak != PendingBreak::None || !m_paragraphHasContent)
        return;
    paragraphBreak();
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

// Takes back the text from the position on, which the current paragraph holds.
void Reader::chopText(qsizetype from)
{
    qsizetype length = m_result.text.size() - from;
    m_result.text.chop(length);
    while (length > 0 && !m_result.runs.empty()) {
        TextRun &last = m_result.runs.back();
        const qsizetype taken = std::min(length, last.length);
        last.length -= taken;
        length -= taken;
        if (last.length == 0)
            m_result.runs.pop_back();
    }
}

// A footnote mark shows the note's number; whether the note is an endnote its group tells next.
void Reader::noteMark()
{
    flushSurrogate();
    documentContent();
    m_lastMarkStart = m_result.text.size();
    m_lastMarkFormat = currentFormat();
    const QString number = QString::number(++m_footnotes);
    m_result.text.append(number);
    documentTextAppended(number.size());
}

void Reader::endnote()
{
    if (m_lastMarkStart < 0 || m_footnotes == 0)
        return;
    chopText(m_lastMarkStart);
    --m_footnotes;
    const QString number = romanNumeral(++m_endnotes);
    m_result.text.append(number);
    extendRuns(number.size(), m_lastMarkFormat);
    m_lastMarkStart = -1;
}

void Reader::finishPicture()
{
    if (m_state.destination != Destination::Document)
        return;
    std::optional<Image> image = m_picture.image();
    m_picture = PictureReader();
    if (!image)
        return;
    CharacterFormat format = characterFormat(associatedForAll());
    format.image = int(m_result.images.size());
    m_result.images.push_back(std::move(*image));
    const int index = formatIndex(format);
    flushSurrogate();
    documentContent();
    m_result.text.append(QChar(imageMark));
    extendRuns(1, index);
    m_paragraphHasContent = true;
    recordParagraph();
}

} // namespace

bool isRtf(QByteArrayView data)
{
    return data.startsWith("{\\rtf");
}

RichText readRtf(QByteArrayView data, LiteralText literalText)
{
    return Reader(data, literalText).read();
}

RtfPartReader::RtfPartReader(QByteArrayView data, qsizetype partCharacters)
    : m_data(data)
    , m_partCharacters(partCharacters)
{
    m_room.text.reserve(textRoom(data.size()));
    // Formatted text as word processors write it takes some thirty bytes a run: room for twice
    // as many.
    m_room.runs.reserve(size_t(data.size() / 16));
}

void RtfPartReader::read(const ReadPart &part)
{
    Reader(m_data, LiteralText::CodePage)
        .readInParts(m_partCharacters, part, std::move(m_room), m_bytesRead);
}

} // namespace rtf
