/*
 * Turns the name of an RTF control word or symbol into the action the reader takes for it, and
 * says what numbers that action accepts. It all rests on one constant array: an index over it is
 * built during compilation, and findControlWord goes through that index to a pointer to the
 * array's entry, or to null. With the entry's action a caller can then ask parameterRange for the
 * limits of the word's number and readsDestination whether a starred group is to be read. The data
 * is constant, so there is nothing to set up and no order of calls to keep. A new word needs an
 * entry in the array, and a new action may need a case in both switches.
 */
#include "rtf/rtf_control_words.h"

#include "rtf/rich_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>

namespace rtf {

namespace {

using A = ControlAction;

// Names stand without the backslash and without a number, and are matched with their case, as
// "mmathPict" shows. The order of the entries makes no difference to a lookup, but a name must
// stand here once: of two equal names the index would find only the earlier. What the third value
// means depends on the action, and it is 0 where left out. A SkippedDestination entry is not the
// same as no entry: an unknown unstarred word is merely ignored and the rest of its group is still
// read, while a skipped one takes its group's contents with it.
constexpr ControlWord table[] = {
    {"\n", A::Paragraph},
    {"*", A::StarredDestination},
    {"-", A::Character, 0x00AD},
    {"\\", A::Character, 0x005C},
    {"_", A::Character, 0x2011},
    {"ab", A::AssociatedBold},
    {"additive", A::StyleAdditive},
    {"adeflang", A::DefaultRightToLeftLanguage},
    {"af", A::AssociatedFont},
    {"afs", A::AssociatedFontSize},
    {"aftncn", A::SkippedDestination},
    {"aftnsep", A::SkippedDestination},
    {"aftnsepc", A::SkippedDestination},
    {"ai", A::AssociatedItalic},
    {"annotation", A::SkippedDestination},
    {"ansi", A::CharsetAnsi},
    {"ansicpg", A::AnsiCodePage},
    {"atnauthor", A::SkippedDestination},
    {"atndate", A::SkippedDestination},
    {"atnicn", A::SkippedDestination},
    {"atnid", A::SkippedDestination},
    {"atnparent", A::SkippedDestination},
    {"atnref", A::SkippedDestination},
    {"atntime", A::SkippedDestination},
    {"atrfend", A::SkippedDestination},
    {"atrfstart", A::SkippedDestination},
    {"author", A::InfoText},
    {"b", A::Bold},
    {"background", A::SkippedDestination},
    {"bin", A::Binary},
    {"bkmkend", A::SkippedDestination},
    {"bkmkstart", A::SkippedDestination},
    {"blipuid", A::SkippedDestination},
    {"blue", A::Blue},
    {"box", A::OtherBorder},
    {"brdrb", A::OtherBorder},
    {"brdrbar", A::OtherBorder},
    {"brdrbtw", A::OtherBorder},
    {"brdrcf", A::BorderColor},
    {"brdrdash", A::BorderStyle, '-'},
    {"brdrdashd", A::BorderStyle, '-'},
    {"brdrdashdd", A::BorderStyle, '-'},
    {"brdrdashsm", A::BorderStyle, '-'},
    {"brdrdb", A::BorderStyle, 'd'},
    {"brdrdot", A::BorderStyle, '.'},
    {"brdrhair", A::BorderStyle, 's'},
    {"brdrl", A::OtherBorder},
    {"brdrnil", A::BorderStyle, 'n'},
    {"brdrnone", A::BorderStyle, 'n'},
    {"brdrr", A::OtherBorder},
    {"brdrs", A::BorderStyle, 's'},
    {"brdrt", A::OtherBorder},
    {"brdrth", A::BorderStyle, 's'},
    {"brdrw", A::BorderWidth},
    {"bullet", A::Character, 0x2022},
    {"buptim", A::InfoTime},
    {"caps", A::AllCapitals},
    {"category", A::InfoText},
    {"cb", A::Shading},
    {"cell", A::Cell},
    {"cellx", A::CellRight},
    {"cf", A::Color},
    {"charscalex", A::CharacterScale},
    {"chbrdr", A::OtherBorder},
    {"chcbpat", A::Shading},
    {"chftn", A::NoteMark},
    {"clbrdrb", A::CellBorder, 'b'},
    {"clbrdrl", A::CellBorder, 'l'},
    {"clbrdrr", A::CellBorder, 'r'},
    {"clbrdrt", A::CellBorder, 't'},
    {"clcbpat", A::CellBackground},
    {"clcfpat", A::CellPattern},
    {"clmgf", A::CellMerge, 'f'},
    {"clmrg", A::CellMerge, 'm'},
    {"clpadb", A::CellPadding, 'b'},
    {"clpadfb", A::CellPaddingUnit, 'b'},
    {"clpadfl", A::CellPaddingUnit, 't'},
    {"clpadfr", A::CellPaddingUnit, 'r'},
    {"clpadft", A::CellPaddingUnit, 'l'},
    {"clpadl", A::CellPadding, 't'}, // as Word reads it, and LibreOffice: the top
    {"clpadr", A::CellPadding, 'r'},
    {"clpadt", A::CellPadding, 'l'}, // and the left
    {"clshdng", A::CellShading},
    {"clvertalb", A::CellVerticalAlignment, 'b'},
    {"clvertalc", A::CellVerticalAlignment, 'c'},
    {"clvertalt", A::CellVerticalAlignment, 't'},
    {"clvmgf", A::CellVerticalMerge, 'f'},
    {"clvmrg", A::CellVerticalMerge, 'm'},
    {"colorschememapping", A::SkippedDestination},
    {"colortbl", A::ColorTable},
    {"cols", A::SectionColumns},
    {"colsx", A::SectionLength, char16_t(SectionLengthName::ColumnSpace)},
    {"comment", A::InfoText},
    {"company", A::InfoText},
    {"cpg", A::FontCodePage},
    {"creatim", A::InfoTime},
    {"cs", A::CharacterStyle},
    {"datafield", A::SkippedDestination},
    {"datastore", A::SkippedDestination},
    {"dbch", A::DoubleByteText},
    {"defchp", A::SkippedDestination},
    {"deff", A::DefaultFont},
    {"deflang", A::DefaultLanguage},
    {"deflangfe", A::DefaultEastAsianLanguage},
    {"defpap", A::SkippedDestination},
    {"dibitmap", A::OtherPicture},
    {"dn", A::LoweredBy},
    {"do", A::SkippedDestination},
    {"doccomm", A::InfoText},
    {"docvar", A::SkippedDestination},
    {"dptxbxtext", A::SkippedDestination},
    {"dy", A::Day},
    {"ebcend", A::SkippedDestination},
    {"ebcstart", A::SkippedDestination},
    {"edmins", A::EditingMinutes},
    {"emdash", A::Character, 0x2014},
    {"emfblip", A::OtherPicture},
    {"emspace", A::Character, 0x2003},
    {"endash", A::Character, 0x2013},
    {"enspace", A::Character, 0x2002},
    {"expnd", A::SpacingQuarterPoints},
    {"expndtw", A::SpacingTwips},
    {"f", A::Font},
    {"facingp", A::PageFlag, char16_t(PageFlagName::FacingPages)},
    {"factoidname", A::SkippedDestination},
    {"falt", A::FontAlternative},
    {"fbidi", A::FontFamily, char16_t(FontFamily::Bidi)},
    {"fchars", A::SkippedDestination},
    {"fcharset", A::FontCharset},
    {"fdecor", A::FontFamily, char16_t(FontFamily::Decor)},
    {"ffdeftext", A::SkippedDestination},
    {"ffentrymcr", A::SkippedDestination},
    {"ffexitmcr", A::SkippedDestination},
    {"ffformat", A::SkippedDestination},
    {"ffhelptext", A::SkippedDestination},
    {"ffl", A::SkippedDestination},
    {"ffname", A::SkippedDestination},
    {"ffstattext", A::SkippedDestination},
    {"fi", A::FirstLineIndent},
    {"field", A::FieldDestination},
    {"file", A::SkippedDestination},
    {"filetbl", A::SkippedDestination},
    {"fldinst", A::FieldInstruction},
    {"fldrslt", A::FieldResult},
    {"fldtype", A::SkippedDestination},
    {"fmodern", A::FontFamily, char16_t(FontFamily::Modern)},
    {"fname", A::SkippedDestination},
    {"fnil", A::FontFamily, char16_t(FontFamily::Nil)},
    {"fontemb", A::SkippedDestination},
    {"fontfile", A::SkippedDestination},
    {"fonttbl", A::FontTable},
    {"footer", A::HeaderFooter, char16_t(HeaderFooterKind::Footer)},
    {"footerf", A::HeaderFooter, char16_t(HeaderFooterKind::FirstFooter)},
    {"footerl", A::HeaderFooter, char16_t(HeaderFooterKind::LeftFooter)},
    {"footerr", A::HeaderFooter, char16_t(HeaderFooterKind::RightFooter)},
    {"footery", A::SectionLength, char16_t(SectionLengthName::FooterDistance)},
    {"footnote", A::Footnote},
    {"formfield", A::SkippedDestination},
    {"frmtxtbx", A::SkippedDestination},
    {"froman", A::FontFamily, char16_t(FontFamily::Roman)},
    {"fs", A::FontSize},
    {"fscript", A::FontFamily, char16_t(FontFamily::Script)},
    {"fswiss", A::FontFamily, char16_t(FontFamily::Swiss)},
    {"ftech", A::FontFamily, char16_t(FontFamily::Tech)},
    {"ftnalt", A::Endnote},
    {"ftncn", A::SkippedDestination},
    {"ftnsep", A::SkippedDestination},
    {"ftnsepc", A::SkippedDestination},
    {"generator", A::SkippedDestination},
    {"green", A::Green},
    {"gridtbl", A::SkippedDestination},
    {"gutter", A::PageLength, char16_t(PageLengthName::Gutter)},
    {"guttersxn", A::SectionLength, char16_t(SectionLengthName::Gutter)},
    {"header", A::HeaderFooter, char16_t(HeaderFooterKind::Header)},
    {"headerf", A::HeaderFooter, char16_t(HeaderFooterKind::FirstHeader)},
    {"headerl", A::HeaderFooter, char16_t(HeaderFooterKind::LeftHeader)},
    {"headerr", A::HeaderFooter, char16_t(HeaderFooterKind::RightHeader)},
    {"headery", A::SectionLength, char16_t(SectionLengthName::HeaderDistance)},
    {"hich", A::SingleByteText},
    {"highlight", A::Highlight},
    {"hlinkbase", A::InfoText},
    {"hr", A::Hour},
    {"i", A::Italic},
    {"ilvl", A::ListLevelNumber},
    {"info", A::Info},
    {"intbl", A::InTable},
    {"itap", A::TableDepth},
    {"jpegblip", A::JpegPicture},
    {"keep", A::KeepTogether},
    {"keepn", A::KeepWithNext},
    {"keycode", A::SkippedDestination},
    {"keywords", A::InfoText},
    {"landscape", A::PageFlag, char16_t(PageFlagName::Landscape)},
    {"lang", A::Language},
    {"langfe", A::EastAsianLanguage},
    {"langnp", A::LanguageNp},
    {"latentstyles", A::SkippedDestination},
    {"lchars", A::SkippedDestination},
    {"ldblquote", A::Character, 0x201C},
    {"levelnfc", A::LevelNumberFormat},
    {"levelnfcn", A::LevelNumberFormat},
    {"levelnumbers", A::SkippedDestination},
    {"leveltext", A::LevelText},
    {"lfolevel", A::SkippedDestination},
    {"li", A::LeftIndent},
    {"lin", A::LeftIndent},
    {"line", A::Line},
    {"linkval", A::SkippedDestination},
    {"list", A::ListDefinition},
    {"listid", A::ListId},
    {"listlevel", A::ListLevel},
    {"listname", A::SkippedDestination},
    {"listoverride", A::ListOverride},
    {"listoverridetable", A::ListOverrideTable},
    {"listpicture", A::SkippedDestination},
    {"liststylename", A::SkippedDestination},
    {"listtable", A::ListTable},
    {"listtext", A::ListText},
    {"lndscpsxn", A::SectionFlag, char16_t(SectionFlagName::Landscape)},
    {"loch", A::SingleByteText},
    {"lquote", A::Character, 0x2018},
    {"ls", A::ListOverrideNumber},
    {"lsdlockedexcept", A::SkippedDestination},
    {"ltrch", A::LeftToRightText},
    {"ltrmark", A::Character, 0x200E},
    {"ltrpar", A::LeftToRightParagraph},
    {"mac", A::CharsetMac},
    {"macpict", A::OtherPicture},
    {"manager", A::InfoText},
    {"margb", A::PageLength, char16_t(PageLengthName::MarginBottom)},
    {"margbsxn", A::SectionLength, char16_t(SectionLengthName::MarginBottom)},
    {"margl", A::PageLength, char16_t(PageLengthName::MarginLeft)},
    {"marglsxn", A::SectionLength, char16_t(SectionLengthName::MarginLeft)},
    {"margr", A::PageLength, char16_t(PageLengthName::MarginRight)},
    {"margrsxn", A::SectionLength, char16_t(SectionLengthName::MarginRight)},
    {"margt", A::PageLength, char16_t(PageLengthName::MarginTop)},
    {"margtsxn", A::SectionLength, char16_t(SectionLengthName::MarginTop)},
    {"mhtmltag", A::SkippedDestination},
    {"min", A::Minute},
    {"mmath", A::SkippedDestination},
    {"mmathPict", A::SkippedDestination},
    {"mmathPr", A::SkippedDestination},
    {"mo", A::Month},
    {"nestcell", A::Cell},
    {"nestrow", A::Row},
    {"nesttableprops", A::TableProperties},
    {"nextfile", A::SkippedDestination},
    {"nonesttables", A::SkippedDestination},
    {"nonshppict", A::SkippedDestination},
    {"nosupersub", A::NoSuperSub},
    {"nowidctlpar", A::NoWidowControl},
    {"objalias", A::SkippedDestination},
    {"objclass", A::SkippedDestination},
    {"objdata", A::SkippedDestination},
    {"object", A::SkippedDestination},
    {"objname", A::SkippedDestination},
    {"objsect", A::SkippedDestination},
    {"objtime", A::SkippedDestination},
    {"oldcprops", A::SkippedDestination},
    {"oldpprops", A::SkippedDestination},
    {"oldsprops", A::SkippedDestination},
    {"oldtprops", A::SkippedDestination},
    {"oleclsid", A::SkippedDestination},
    {"operator", A::InfoText},
    {"outlinelevel", A::OutlineLevel},
    {"page", A::PageBreak},
    {"pagebb", A::PageBreakBefore},
    {"panose", A::SkippedDestination},
    {"paperh", A::PageLength, char16_t(PageLengthName::PaperHeight)},
    {"paperw", A::PageLength, char16_t(PageLengthName::PaperWidth)},
    {"par", A::Paragraph},
    {"pard", A::ParagraphDefault},
    {"password", A::SkippedDestination},
    {"passwordhash", A::SkippedDestination},
    {"pc", A::CharsetPc},
    {"pca", A::CharsetPca},
    {"pgbrdrb", A::OtherBorder},
    {"pgbrdrl", A::OtherBorder},
    {"pgbrdrr", A::OtherBorder},
    {"pgbrdrt", A::OtherBorder},
    {"pgdsc", A::SkippedDestination},
    {"pgdsctbl", A::SkippedDestination},
    {"pghsxn", A::SectionLength, char16_t(SectionLengthName::PageHeight)},
    {"pgp", A::SkippedDestination},
    {"pgptbl", A::SkippedDestination},
    {"pgwsxn", A::SectionLength, char16_t(SectionLengthName::PageWidth)},
    {"pich", A::PictureHeight},
    {"pichgoal", A::PictureGoalHeight},
    {"picprop", A::SkippedDestination},
    {"picscalex", A::PictureScaleX},
    {"picscaley", A::PictureScaleY},
    {"pict", A::Picture},
    {"picw", A::PictureWidth},
    {"picwgoal", A::PictureGoalWidth},
    {"plain", A::Plain},
    {"pmmetafile", A::OtherPicture},
    {"pn", A::OldListNumbering},
    {"pndec", A::OldListDecimal},
    {"pngblip", A::PngPicture},
    {"pnlcltr", A::OldListLowerAlpha},
    {"pnlcrm", A::OldListLowerRoman},
    {"pnlvl", A::OldListLevel},
    {"pnlvlblt", A::OldListBullet},
    {"pnlvlbody", A::OldListBody},
    {"pnlvlcont", A::OldListContinue},
    {"pnseclvl", A::SkippedDestination},
    {"pntext", A::OldListText},
    {"pntxta", A::SkippedDestination},
    {"pntxtb", A::SkippedDestination},
    {"pnucltr", A::OldListUpperAlpha},
    {"pnucrm", A::OldListUpperRoman},
    {"printim", A::InfoTime},
    {"private", A::SkippedDestination},
    {"propname", A::SkippedDestination},
    {"protend", A::SkippedDestination},
    {"protstart", A::SkippedDestination},
    {"protusertbl", A::SkippedDestination},
    {"pxe", A::SkippedDestination},
    {"qc", A::AlignCenter},
    {"qd", A::AlignJustify},
    {"qj", A::AlignJustify},
    {"ql", A::AlignLeft},
    {"qmspace", A::Character, 0x2005},
    {"qr", A::AlignRight},
    {"rdblquote", A::Character, 0x201D},
    {"red", A::Red},
    {"result", A::SkippedDestination},
    {"revtbl", A::SkippedDestination},
    {"revtim", A::InfoTime},
    {"ri", A::RightIndent},
    {"rin", A::RightIndent},
    {"row", A::Row},
    {"rquote", A::Character, 0x2019},
    {"rsidtbl", A::SkippedDestination},
    {"rtlch", A::RightToLeftText},
    {"rtlmark", A::Character, 0x200F},
    {"rtlpar", A::RightToLeftParagraph},
    {"rxe", A::SkippedDestination},
    {"s", A::ParagraphStyle},
    {"sa", A::SpaceAfter},
    {"saauto", A::AutoSpaceAfter},
    {"sb", A::SpaceBefore},
    {"sbasedon", A::StyleBasedOn},
    {"sbauto", A::AutoSpaceBefore},
    {"sbkcol", A::SectionStartKind, char16_t(SectionStart::NewColumn)},
    {"sbkeven", A::SectionStartKind, char16_t(SectionStart::EvenPage)},
    {"sbknone", A::SectionStartKind, char16_t(SectionStart::Continuous)},
    {"sbkodd", A::SectionStartKind, char16_t(SectionStart::OddPage)},
    {"sbkpage", A::SectionStartKind, char16_t(SectionStart::NewPage)},
    {"scaps", A::SmallCapitals},
    {"sec", A::Second},
    {"sect", A::NewSection},
    {"sectd", A::SectionDefaults},
    {"shp", A::SkippedDestination},
    {"shpgrp", A::SkippedDestination},
    {"shpinst", A::SkippedDestination},
    {"shppict", A::TextDestination},
    {"shprslt", A::SkippedDestination},
    {"shptxt", A::SkippedDestination},
    {"sl", A::LineSpacing},
    {"slmult", A::LineSpacingMultiple},
    {"sn", A::SkippedDestination},
    {"snext", A::StyleNext},
    {"sp", A::SkippedDestination},
    {"staticval", A::SkippedDestination},
    {"strike", A::Strike},
    {"striked", A::Strike},
    {"stylesheet", A::StyleSheet},
    {"sub", A::Subscript},
    {"subject", A::InfoText},
    {"super", A::Superscript},
    {"sv", A::SkippedDestination},
    {"svb", A::SkippedDestination},
    {"tab", A::Tab},
    {"tb", A::BarTabPosition},
    {"tc", A::SkippedDestination},
    {"template", A::SkippedDestination},
    {"themedata", A::SkippedDestination},
    {"title", A::InfoText},
    {"titlepg", A::SectionFlag, char16_t(SectionFlagName::TitlePage)},
    {"tldot", A::TabLeader, char16_t(TabLeader::Dots)},
    {"tleq", A::TabLeader, char16_t(TabLeader::Equals)},
    {"tlhyph", A::TabLeader, char16_t(TabLeader::Hyphens)},
    {"tlmdot", A::TabLeader, char16_t(TabLeader::MiddleDots)},
    {"tlth", A::TabLeader, char16_t(TabLeader::ThickLine)},
    {"tlul", A::TabLeader, char16_t(TabLeader::Underline)},
    {"tqc", A::TabKind, char16_t(TabKind::Center)},
    {"tqdec", A::TabKind, char16_t(TabKind::Decimal)},
    {"tqr", A::TabKind, char16_t(TabKind::Right)},
    {"trbrdrb", A::OtherBorder},
    {"trbrdrh", A::OtherBorder},
    {"trbrdrl", A::OtherBorder},
    {"trbrdrr", A::OtherBorder},
    {"trbrdrt", A::OtherBorder},
    {"trbrdrv", A::OtherBorder},
    {"trgaph", A::RowGap},
    {"trleft", A::RowLeft},
    {"trowd", A::RowDefaults},
    {"trqc", A::RowAlignment, 'c'},
    {"trql", A::RowAlignment, 'l'},
    {"trqr", A::RowAlignment, 'r'},
    {"trrh", A::RowHeight},
    {"ts", A::TableStyle},
    // A table style's cells, as a row's definition states a cell's.
    {"tsbrdrb", A::CellBorder, 'b'},
    {"tsbrdrl", A::CellBorder, 'l'},
    {"tsbrdrr", A::CellBorder, 'r'},
    {"tsbrdrt", A::CellBorder, 't'},
    {"tscbpat", A::CellBackground},
    {"tscellpaddb", A::CellPadding, 'b'},
    {"tscellpaddfb", A::CellPaddingUnit, 'b'},
    {"tscellpaddfl", A::CellPaddingUnit, 'l'},
    {"tscellpaddfr", A::CellPaddingUnit, 'r'},
    {"tscellpaddft", A::CellPaddingUnit, 't'},
    {"tscellpaddl", A::CellPadding, 'l'},
    {"tscellpaddr", A::CellPadding, 'r'},
    {"tscellpaddt", A::CellPadding, 't'},
    {"tscfpat", A::CellPattern},
    {"tsrowd", A::RowDefaults},
    {"tsshdng", A::CellShading},
    {"tsvertalb", A::CellVerticalAlignment, 'b'},
    {"tsvertalc", A::CellVerticalAlignment, 'c'},
    {"tsvertalt", A::CellVerticalAlignment, 't'},
    {"tx", A::TabPosition},
    {"txe", A::SkippedDestination},
    {"u", A::Unicode},
    {"uc", A::UnicodeSkip},
    {"ud", A::TextDestination},
    {"ul", A::Underline, char16_t(Underline::Single)},
    {"ulc", A::UnderlineColor},
    {"uld", A::Underline, char16_t(Underline::Dotted)},
    {"uldash", A::Underline, char16_t(Underline::Dash)},
    {"uldashd", A::Underline, char16_t(Underline::DashDot)},
    {"uldashdd", A::Underline, char16_t(Underline::DashDotDot)},
    {"uldb", A::Underline, char16_t(Underline::Double)},
    {"ulhwave", A::Underline, char16_t(Underline::HeavyWave)},
    {"ulldash", A::Underline, char16_t(Underline::LongDash)},
    {"ulnone", A::UnderlineNone},
    {"ulth", A::Underline, char16_t(Underline::Thick)},
    {"ulthd", A::Underline, char16_t(Underline::ThickDotted)},
    {"ulthdash", A::Underline, char16_t(Underline::ThickDash)},
    {"ulthdashd", A::Underline, char16_t(Underline::ThickDashDot)},
    {"ulthdashdd", A::Underline, char16_t(Underline::ThickDashDotDot)},
    {"ulthldash", A::Underline, char16_t(Underline::ThickLongDash)},
    {"ululdbwave", A::Underline, char16_t(Underline::DoubleWave)},
    {"ulw", A::Underline, char16_t(Underline::Words)},
    {"ulwave", A::Underline, char16_t(Underline::Wave)},
    {"up", A::RaisedBy},
    {"upr", A::FieldDestination},
    {"userprops", A::SkippedDestination},
    {"v", A::Hidden},
    {"version", A::Version},
    {"wbitmap", A::OtherPicture},
    {"wgrffmtfilter", A::SkippedDestination},
    {"widctlpar", A::WidowControl},
    {"widowctrl", A::DocumentWidowControl},
    {"windowcaption", A::SkippedDestination},
    {"wmetafile", A::OtherPicture},
    {"writereservation", A::SkippedDestination},
    {"writereservhash", A::SkippedDestination},
    {"xe", A::SkippedDestination},
    {"xform", A::SkippedDestination},
    {"xmlattrname", A::SkippedDestination},
    {"xmlattrvalue", A::SkippedDestination},
    {"xmlclose", A::SkippedDestination},
    {"xmlname", A::SkippedDestination},
    {"xmlnstbl", A::SkippedDestination},
    {"xmlopen", A::SkippedDestination},
    {"yr", A::Year},
    {"zwbo", A::Character, 0x200B},
    {"zwj", A::Character, 0x200D},
    {"zwnbo", A::Character, 0x2060},
    {"zwnj", A::Character, 0x200C},
    {"{", A::Character, 0x007B},
    {"}", A::Character, 0x007D},
    {"~", A::Character, 0x00A0},
};

} // namespace

// The span looks into the constant array itself, so it stays valid for the whole run and nobody
// has to free it.
std::span<const ControlWord> controlWords()
{
    return table;
}

namespace {

// Open addressing over a power of two four times the table: a 10 MB file has a million words to
// look up. Each word's first eight letters as a number and its length tell nearly every word from
// the others without comparing strings, and give the hash at the cost of one multiplication; the
// slots hold only the words' places in the table, so that they stay in the processor's nearest
// cache.
class WordIndex
{
public:
    // Made as the program is compiled.
    constexpr WordIndex()
    {
        // Each word goes into the first free slot from its hash onwards. At least three quarters
        // of the slots stay empty, so the search for a free one ends. Words with equal keys, such
        // as "clvertalb", "clvertalc" and "clvertalt", start at the same slot and take the next
        // free ones in table order.
        for (size_t word = 0; word < std::size(table); ++word) {
            m_keys[word] = keyOf(table[word].name);
            size_t slot = m_keys[word].hash();
            while (m_slots[slot] != 0)
                slot = (slot + 1) & mask;
            // The 1 is added because 0 marks an empty slot; without it the table's first word
            // would look like no word. A quint16 leaves room for 65535 words.
            m_slots[slot] = quint16(word + 1);
        }
    }

    // Must start at the same slot and step the same way as the constructor, or words that were
    // moved on from their first slot would no longer be found.
    constexpr const ControlWord *find(std::string_view name) const
    {
        const Key key = keyOf(name);
        // An empty slot ends the search: the constructor would have put the word there at the
        // latest, and nothing is ever taken out. This holds only while the index has empty slots,
        // which its size sees to.
        for (size_t slot = key.hash(); m_slots[slot] != 0; slot = (slot + 1) & mask) {
            // The loop's condition has ruled out 0, so taking the 1 off again cannot wrap round.
            const size_t word = m_slots[slot] - 1u;
            // Up to eight letters, equal keys mean equal names. Longer names must also agree from
            // the ninth letter on: "clvertalb" and "clvertalc" have the same first eight letters
            // and the same length, and only the comparison of "b" with "c" tells them apart. Equal
            // keys also mean equal lengths, so both calls of substr start within their names.
            if (m_keys[word] == key
                && (name.size() <= prefixLength
                    || table[word].name.substr(prefixLength) == name.substr(prefixLength)))
                return &table[word];
        }
        return nullptr;
    }

private:
    // With the table's 475 words, 4 * 475 = 1900 is rounded up to 2048 slots, so less than a
    // quarter of them are taken. The size follows the table as words are added.
    static constexpr size_t size = std::bit_ceil(std::size(table) * 4);
    // Works as a wrap-around only because the size is a power of two: after slot 2047 comes 2048 &
    // 2047 = 0.
    static constexpr size_t mask = size - 1;
    // As many letters as fit into Key::prefix at one byte each, which is 8. keyOf and the
    // comparison in find both rely on this number.
    static constexpr size_t prefixLength = sizeof(quint64);

    // Stands for a name in comparisons and in the hash, so that the text of the strings is seldom
    // needed.
    struct Key
    {
        quint64 prefix = 0;
        // Names shorter than eight letters leave zero bytes in the prefix, and the length tells
        // these from real zero bytes in a name from the file. For long names it separates words
        // such as "listoverride" and "listoverridetable", which share their first eight letters.
        size_t length = 0;

        constexpr bool operator==(const Key &) const = default;
        // The top bits of the product, by a multiplier found by trying: the table's words then
        // take 1.08 probes on average and three at most, where others took twice as many.
        constexpr size_t hash() const
        {
            // The top bits are taken because every letter can affect them, while the lowest bits
            // of a product depend on the first letters alone. The shift keeps as many bits as a
            // slot number has, 11 for 2048 slots, so the result needs no mask. For "b" the prefix
            // is 0x62 and the length 1: 0x62 ^ 1 = 0x63, and the product's top 11 bits give slot
            // 1025. The multiplier was chosen for this table, so another one changes the number of
            // probes but not what is found.
            return size_t(((prefix ^ length) * 0x257F181A8CBECE33u)
                          >> (64 - std::countr_zero(size)));
        }
    };

    // Used both for the table's words and for the name looked up, so that the two are always
    // packed alike. An empty name gives a key of zeros, which no entry has, as every name in the
    // table has at least one character.
    static constexpr Key keyOf(std::string_view name)
    {
        Key key{0, name.size()};
        // Keeps the loop from reading beyond a short name, and the shift below at 56 bits or less.
        const size_t letters = std::min(name.size(), prefixLength);
        // The first letter goes into the lowest byte: "ab" becomes 0x6261. Shifting instead of
        // copying memory works during compilation and gives the same number on any byte order. The
        // cast to uchar matters where char is signed: a byte of 0x80 or more would otherwise be
        // extended with ones and overwrite the letters above it.
        for (size_t i = 0; i < letters; ++i)
            key.prefix |= quint64(uchar(name[i])) << (8 * i);
        return key;
    }

    // Runs parallel to the table: the key at a place belongs to the word at the same place. find
    // looks here first and goes to the table's strings only when the key agrees and the name is
    // longer than eight letters.
    std::array<Key, std::size(table)> m_keys{};
    std::array<quint16, size> m_slots{}; // a word's place in the table and 1; 0: none
};

// Being constexpr, it is there before any code runs, so even the constructors of other static
// objects may look up words.
constexpr WordIndex wordIndex;

} // namespace

// Expects the bare name, without the backslash or the number after it; the view needs no
// terminating zero. Returns null for a name that is not in the table, an empty one included. The
// entry belongs to the table and must not be freed.
const ControlWord *findControlWord(QByteArrayView name)
{
    return wordIndex.find(std::string_view(name.data(), size_t(name.size())));
}

// Chosen by the action alone, so words that share an action share its limits whatever their
// ControlWord::character. The limits are inclusive at both ends.
ParameterRange parameterRange(ControlAction action)
{
    switch (action) {
    // In half points: the upper limit of 3276 is 1638 points.
    case A::FontSize:
    case A::AssociatedFontSize:
        return {0, maxHalfPoints}; // 0: the default size
    case A::RaisedBy:
    case A::LoweredBy:
        return {-maxHalfPoints, maxHalfPoints};
    case A::SpacingTwips:
        return {-maxSpacingTwips, maxSpacingTwips};
    // A quarter of a point is 5 twips, so dividing by 5 gives both spacing words the same reach:
    // 31680 / 5 = 6336 quarter points, which is 1584 points either way.
    case A::SpacingQuarterPoints:
        return {-maxSpacingTwips / 5, maxSpacingTwips / 5};
    // Starts at 1, so that \charscalex0 cannot make letters without any width.
    case A::CharacterScale:
        return {1, maxScalePercent};
    case A::Language:
    case A::EastAsianLanguage:
    case A::LanguageNp:
        return {0, 0xFFFF};
    // These numbers pick an entry from a table, so a negative one becomes 0. The upper limit does
    // not promise that the entry exists: the file's own table may be much shorter than 32767
    // entries.
    case A::Font:
    case A::AssociatedFont:
    case A::DefaultFont:
    case A::UnderlineColor:
    case A::Color:
    case A::Highlight:
    case A::Shading:
    case A::ListOverrideNumber:
        return {0, maxTableIndex};
    // Only negative numbers are changed here, to 0, so that a count or a size never runs
    // backwards. The number may still be as large as an int can hold, so a count such as that of
    // \bin has to be checked against the data that is really there.
    case A::UnicodeSkip:
    case A::Binary:
    case A::PictureWidth:
    case A::PictureHeight:
    case A::PictureGoalWidth:
    case A::PictureGoalHeight:
    case A::PictureScaleX:
    case A::PictureScaleY:
        return {0, std::numeric_limits<int>::max()};
    case A::TableDepth:
        return {0, maxTableDepth};
    case A::ParagraphStyle:
    case A::CharacterStyle:
    case A::TableStyle:
    case A::StyleBasedOn:
    case A::StyleNext:
        return {0, maxTableIndex};
    // Levels count from 0 here, so 0 to 8 are nine levels.
    case A::ListLevelNumber:
        return {0, maxListLevel};
    // \pnlvl counts the same nine levels from 1, so its range is one higher: \pnlvl0 becomes 1 and
    // \pnlvl20 becomes 9.
    case A::OldListLevel:
        return {1, maxListLevel + 1};
    // Lengths in twips that may be negative: \fi-360 is a hanging indent, and for \sl and \trrh
    // the sign says that the height is exact. The limit of 4194304 is far beyond any real page,
    // yet small enough for sums: even 64 such lengths, one for each cell of the widest row, add up
    // to 268435456 and fit into an int.
    case A::CellRight:
    case A::RowGap:
    case A::RowLeft:
    case A::RowHeight:
    case A::LeftIndent:
    case A::RightIndent:
    case A::FirstLineIndent:
    case A::SpaceBefore:
    case A::SpaceAfter:
    case A::LineSpacing:
    case A::TabPosition:
    case A::BarTabPosition:
        return {-maxColumnTwips, maxColumnTwips};
    case A::BorderWidth:
        return {0, 255}; // as Word limits it
    case A::BorderColor:
    case A::CellBackground:
    case A::CellPattern:
        return {0, maxTableIndex};
    // RTF counts shading in hundredths of a percent, so 2500 is a quarter and 10000 is full.
    case A::CellShading:
        return {0, 10000};
    // Unlike the other lengths of a table, padding has no use for a sign, so a negative one
    // becomes 0.
    case A::CellPadding:
        return {0, maxColumnTwips};
    // One action stands for several lengths, so the paper's size gets the same signed range as a
    // margin: \paperw-5 comes out as -5, and whoever uses a size has to allow for that.
    case A::PageLength:
    case A::SectionLength:
        return {-maxPageTwips, maxPageTwips};
    // At least 1: \cols0 means a single column, and a width divided by the number of columns never
    // meets a zero.
    case A::SectionColumns:
        return {1, maxSectionColumns};
    // Each of these fits into one byte, so \red300 becomes 255 instead of wrapping round to 44.
    case A::LevelNumberFormat:
    case A::FontCharset:
    case A::Red:
    case A::Green:
    case A::Blue:
        return {0, 255};
    case A::AnsiCodePage:
    case A::FontCodePage:
        return {0, 0xFFFF};
    // A new action ends up here without a warning from the compiler, and its number then comes
    // through unlimited; one that is used in arithmetic needs a case of its own above.
    default:
        // Toggles and ids are only compared; \u refuses a number beyond 16 bits itself, as a
        // clamped one would name a character the file never meant.
        return {};
    }
}

// Needs a list of its own because controlGroup cannot give the answer: the List group, for one,
// holds both ListTable, which starts a destination, and ListId, which does not. SkippedDestination
// is left out on purpose, so {\*\generator ...} is passed over as a whole.
bool readsDestination(ControlAction action)
{
    switch (action) {
    case A::TableProperties:
    case A::ListTable:
    case A::ListDefinition:
    case A::ListLevel:
    case A::LevelText:
    case A::ListOverrideTable:
    case A::ListOverride:
    case A::ListText:
    case A::OldListNumbering:
    case A::OldListText:
    case A::Picture:
    case A::Footnote:
    case A::HeaderFooter:
    // Has to be listed although its own text goes nowhere: the groups inside it hold the text to
    // show, and skipping it would lose them too.
    case A::FieldDestination:
    // Field instructions are usually written starred, as {\*\fldinst ...}; without this case the
    // targets of hyperlinks would be skipped.
    case A::FieldInstruction:
    case A::FieldResult:
    case A::FontTable:
    case A::FontAlternative:
    case A::ColorTable:
    case A::CharacterStyle: // a character style's entry in the style sheet is starred
    // Table styles are starred in the style sheet as well, as in {\*\ts11 ...}. ParagraphStyle has
    // no case, so a group that starts with \*\s is skipped.
    case A::TableStyle:
    case A::StyleSheet:
    case A::Info:
    case A::InfoText:
    case A::InfoTime:
    case A::TextDestination:
        return true;
    // Also the answer for words that only format, such as \b, so a star before one of them drops
    // the group. A new destination that may be starred must be added above, or its group is
    // skipped without notice.
    default:
        return false;
    }
}

} // namespace rtf
