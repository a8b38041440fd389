#pragma once

#include <QByteArrayView>

#include <limits>
#include <span>
#include <string_view>

namespace rtf {

// What the reader does with a control word or symbol. Words not in the table are ignored.
enum class ControlAction : quint8 {
    // character formatting, kept per group
    Bold,
    Italic,
    Underline,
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
    // paragraph formatting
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
    // tables
    RowDefaults,
    CellRight,
    // inside the list tables
    LevelNumberFormat,
    ListId,
    // inside the older paragraph numbering (\pn)
    OldListBody,
    OldListBullet,
    OldListLevel,
    OldListContinue,
    OldListDecimal,
    OldListUpperRoman,
    OldListLowerRoman,
    OldListUpperAlpha,
    OldListLowerAlpha,
    // inside a picture
    PngPicture,
    JpegPicture,
    OtherPicture,
    PictureWidth,
    PictureHeight,
    PictureGoalWidth,
    PictureGoalHeight,
    PictureScaleX,
    PictureScaleY,
    // notes
    NoteMark,
    Endnote,
    // text
    Character, // ControlWord::character
    Unicode,
    Paragraph,
    SectionBreak,
    Line,
    Tab,
    Cell,
    Row,
    Binary,
    StarredDestination,
    // document
    CharsetAnsi,
    CharsetMac,
    CharsetPc,
    CharsetPca,
    AnsiCodePage,
    DefaultFont,
    // inside the font and colour tables
    FontCharset,
    FontCodePage,
    FontFamily, // ControlWord::character: the rtf::FontFamily
    Red,
    Green,
    Blue,
    // destinations: the rest of the group goes to ...
    FontTable,
    FontAlternative, // ... the font table entry's \falt
    ColorTable,
    SkippedDestination, // ... nowhere, unread
    FieldDestination,   // ... nowhere, but groups inside may show text (\fldrslt, \ud)
    TextDestination,    // ... the document
    FieldInstruction,   // ... a field's instruction: a hyperlink's target
    FieldResult,        // ... the document, as a hyperlink where the instruction makes one
    Footnote,           // ... nowhere, whatever groups inside say
    ListTable,
    ListDefinition,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    ListText,         // ... the document, unless the list table gives the marker
    OldListNumbering, // ... the paragraph's numbering
    OldListText,      // ... nowhere: the numbering gives the marker
    TableProperties,  // ... a nested table row's definition
    Picture,
};

// Limits of the properties that words set. Deeper tables are read into the deepest one.
inline constexpr int maxTableDepth = 8;
inline constexpr int maxListLevel = 8;
inline constexpr int maxColumnTwips = 1 << 22;
inline constexpr int maxHalfPoints = 3276;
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
