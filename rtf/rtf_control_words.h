#pragma once

#include <QByteArrayView>

#include <limits>
#include <span>
#include <string_view>

namespace rtf {

// What the reader does with a control word or symbol. Words not in the table are ignored.
// The actions stand in groups, each read by a part of the reader of its own (controlGroup says
// which): a new action goes into its group, and the group's part handles it.
enum class ControlAction : quint16 {
    // character formatting, kept per group
    Bold,
    Italic,
    Underline, // ControlWord::character: the rtf::Underline
    UnderlineNone,
    Plain,
    Font,
    FontSize,
    Color,
    Strike,
    Superscript,
    Subscript,
    NoSuperSub,
    RaisedBy,  // \upN: superscript when N > 0
    LoweredBy, // \dnN: subscript when N > 0
    Highlight,
    Shading,
    UnderlineColor,
    SmallCapitals,
    AllCapitals,
    Hidden,
    SpacingQuarterPoints, // \expnd
    SpacingTwips,         // \expndtw
    CharacterScale,
    Language,
    EastAsianLanguage,
    LanguageNp,
    RightToLeftText, // the associated properties below apply to the text that follows
    LeftToRightText,
    // the same for double-byte (East Asian) text, which LibreOffice writes apart
    AssociatedBold,
    AssociatedItalic,
    AssociatedFont,
    AssociatedFontSize,
    SingleByteText,
    DoubleByteText,
    UnicodeSkip,
    // paragraph formatting and breaks
    ParagraphDefault,
    AlignLeft,
    AlignRight,
    AlignCenter,
    AlignJustify,
    RightToLeftParagraph,
    LeftToRightParagraph,
    InTable,
    TableDepth,
    ListOverrideNumber, // \ls: the paragraph's list, or the number an override gives a list
    ListLevelNumber,
    LeftIndent, // \li and \lin: the start's, as Word and LibreOffice take both
    RightIndent,
    FirstLineIndent,
    SpaceBefore,
    SpaceAfter,
    AutoSpaceBefore,
    AutoSpaceAfter,
    LineSpacing,
    LineSpacingMultiple,
    TabPosition, // \tx: a stop of the kind and leader the words before it gave
    BarTabPosition,
    TabKind,   // ControlWord::character: the rtf::TabKind
    TabLeader, // ControlWord::character: the rtf::TabLeader
    PageBreakBefore,
    KeepTogether,
    KeepWithNext,
    WidowControl,
    NoWidowControl,
    DocumentWidowControl, // \widowctrl: paragraphs have widow control unless they say otherwise
    Paragraph,
    PageBreak,
    SectionBreak,
    // tables
    RowDefaults,
    CellRight,
    Cell,
    Row,
    RowGap,
    RowLeft,
    RowHeight,
    RowAlignment, // ControlWord::character: 'l', 'c' or 'r'
    CellMerge,    // ControlWord::character: 'f' first of a merge, 'm' merged into the one before
    CellVerticalMerge,     // the same, with the cell above
    CellVerticalAlignment, // ControlWord::character: 't', 'c' or 'b'
    CellBorder,            // ControlWord::character: the side, 't', 'l', 'b' or 'r'
    OtherBorder,           // a paragraph's or a row's: the border words after it are not a cell's
    BorderStyle, // ControlWord::character: 'n' none, 's' single, 'd' double, '.' dotted, '-' dashed
    BorderWidth,
    BorderColor,
    CellBackground,
    CellPattern,
    CellShading,
    CellPadding,     // ControlWord::character: the side
    CellPaddingUnit, // the same
    TableProperties, // destination: a nested table row's definition
    // lists: the list tables and the older paragraph numbering (\pn)
    LevelNumberFormat,
    ListId,
    OldListBody,
    OldListBullet,
    OldListLevel,
    OldListContinue,
    OldListDecimal,
    OldListUpperRoman,
    OldListLowerRoman,
    OldListUpperAlpha,
    OldListLowerAlpha,
    ListTable, // destinations from here on
    ListDefinition,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    ListText,         // the document, unless the list table gives the marker
    OldListNumbering, // the paragraph's numbering
    OldListText,      // nowhere: the numbering gives the marker
    // pictures
    PngPicture,
    JpegPicture,
    OtherPicture,
    PictureWidth,
    PictureHeight,
    PictureGoalWidth,
    PictureGoalHeight,
    PictureScaleX,
    PictureScaleY,
    Picture, // destination
    // notes
    NoteMark,
    Endnote,
    Footnote, // destination: the note's text, read apart
    // the page, sections, headers and footers
    PageLength,       // ControlWord::character: which, of the document's (PageLengthName)
    PageFlag,         // ControlWord::character: which (PageFlagName)
    SectionDefaults,  // \sectd
    SectionLength,    // ControlWord::character: which, of the section's (SectionLengthName)
    SectionFlag,      // ControlWord::character: which (SectionFlagName)
    SectionStartKind, // ControlWord::character: the rtf::SectionStart
    SectionColumns,
    NewSection,   // \sect
    HeaderFooter, // destination: a header's or a footer's text, read apart; character: the kind
    // fields
    FieldDestination, // destination: nowhere, but groups inside may show text (\fldrslt, \ud)
    FieldInstruction, // destination: a field's instruction, a hyperlink's target
    FieldResult,      // destination: the document, as a hyperlink where the instruction makes one
    // text
    Character, // ControlWord::character
    Unicode,
    Line,
    Tab,
    Binary,
    StarredDestination,
    // the document's character set, and its font and colour tables
    CharsetAnsi,
    CharsetMac,
    CharsetPc,
    CharsetPca,
    AnsiCodePage,
    DefaultFont,
    FontCharset,
    FontCodePage,
    FontFamily, // ControlWord::character: the rtf::FontFamily
    Red,
    Green,
    Blue,
    FontTable,       // destinations from here on
    FontAlternative, // the font table entry's \falt
    ColorTable,
    // the style sheet, the styles of paragraphs and runs, the document's properties and default
    // languages
    ParagraphStyle, // \s: a paragraph style's entry, or the paragraph's style
    CharacterStyle, // \cs: the same for a character style
    TableStyle,
    StyleBasedOn,
    StyleNext,
    StyleAdditive,
    OutlineLevel,
    DefaultLanguage,
    DefaultEastAsianLanguage,
    DefaultRightToLeftLanguage,
    Version,
    EditingMinutes,
    Year, // of an \info time
    Month,
    Day,
    Hour,
    Minute,
    Second,
    StyleSheet, // destinations from here on
    Info,
    InfoText, // one of the properties \info holds as text, by its name
    InfoTime, // one of the times \info holds, by its name
    // other destinations: the rest of the group goes to ...
    SkippedDestination, // ... nowhere, unread
    TextDestination,    // ... the document
};

// The groups of actions, by the part of the reader that reads them.
enum class ControlGroup : quint8 {
    Character,
    Paragraph,
    Table,
    List,
    Picture,
    Note,
    Page,
    Field,
    Text,
    FontsAndColors,
    StylesAndInfo,
    Destination,
};

constexpr ControlGroup controlGroup(ControlAction action)
{
    using A = ControlAction;
    using G = ControlGroup;
    const auto before = [action](A first) {
        return action < first;
    };
    return before(A::ParagraphDefault)     ? G::Character
           : before(A::RowDefaults)        ? G::Paragraph
           : before(A::LevelNumberFormat)  ? G::Table
           : before(A::PngPicture)         ? G::List
           : before(A::NoteMark)           ? G::Picture
           : before(A::PageLength)         ? G::Note
           : before(A::FieldDestination)   ? G::Page
           : before(A::Character)          ? G::Field
           : before(A::CharsetAnsi)        ? G::Text
           : before(A::ParagraphStyle)     ? G::FontsAndColors
           : before(A::SkippedDestination) ? G::StylesAndInfo
                                           : G::Destination;
}

// Whether the word starts a destination the reader reads: the rest of its group goes elsewhere
// than the text, or is read apart. A starred word that is none is skipped with its group.
bool readsDestination(ControlAction action);

// What the ControlWord::character of the page's and the sections' words stands for.
enum class PageLengthName : char16_t {
    PaperWidth,
    PaperHeight,
    MarginLeft,
    MarginRight,
    MarginTop,
    MarginBottom,
    Gutter
};
enum class PageFlagName : char16_t { Landscape, FacingPages };
enum class SectionLengthName : char16_t {
    PageWidth,
    PageHeight,
    MarginLeft,
    MarginRight,
    MarginTop,
    MarginBottom,
    Gutter,
    HeaderDistance,
    FooterDistance,
    ColumnSpace
};
enum class SectionFlagName : char16_t { Landscape, TitlePage };

// Limits of the properties that words set. Deeper tables are read into the deepest one.
inline constexpr int maxTableDepth = 8;
// The cells of a row, and the edges its definition may give them.
inline constexpr int maxTableColumns = 64;
inline constexpr int maxListLevel = 8;
inline constexpr int maxColumnTwips = 1 << 22;
inline constexpr int maxPageTwips = 1 << 22;
inline constexpr int maxSectionColumns = 99;
inline constexpr int maxHalfPoints = 3276;
// Letter spacing as far as Word allows it, in twips, and the width of letters in percent.
inline constexpr int maxSpacingTwips = 31680;
inline constexpr int maxScalePercent = 600;
// Word numbers its fonts, colours and lists in 16 bits.
inline constexpr int maxTableIndex = 0x7FFF;

// The values a word's number may take for the property it sets. The reader clamps the number into
// them before it looks at it, so that no arithmetic on a number from the file can overflow.
struct ParameterRange
{
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
};

struct ControlWord
{
    std::string_view name; // a control symbol is its one non-letter character
    ControlAction action;
    char16_t character = 0;
};

// The whole table, for the fuzzers' dictionary.
std::span<const ControlWord> controlWords();
const ControlWord *findControlWord(QByteArrayView name);
ParameterRange parameterRange(ControlAction action);

} // namespace rtf
