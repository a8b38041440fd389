#pragma once

#include <QByteArrayView>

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
    Red,
    Green,
    Blue,
    // destinations: the rest of the group goes to ...
    FontTable,
    ColorTable,
    SkippedDestination, // ... nowhere, unread
    FieldDestination,   // ... nowhere, but groups inside may show text (\fldrslt, \ud)
    TextDestination,    // ... the document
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

} // namespace rtf
