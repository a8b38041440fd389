/*
 * Carries a run's character properties from a CharacterFormat to a QTextCharFormat and back. Where
 * Qt has a matching setting, that setting holds the value; the languages, the hidden flag and the
 * exact underline kind travel as custom properties beside it. Writing skips values at their
 * defaults, and reading turns an absent property into the same default, so the two directions
 * agree on a format that started without these properties. An underline is stored twice, as Qt's
 * style and as the kind, and reading checks one against the other.
 */
#include "rtf/character_properties.h"

#include "rtf/rich_text_document.h"

#include <QTextCharFormat>

#include <cmath>

namespace rtf {

namespace {

// Many kinds share one style: Double and Thick both give SingleUnderline, so the style alone
// cannot bring the kind back. underlineOf also calls this to test a stored kind, so a changed
// mapping changes which stored kinds it accepts.
QTextCharFormat::UnderlineStyle qtUnderlineStyle(Underline kind)
{
    switch (kind) {
    case Underline::None:
        return QTextCharFormat::NoUnderline;
    case Underline::Single:
    case Underline::Words:
    case Underline::Double:
    case Underline::Thick:
        return QTextCharFormat::SingleUnderline;
    case Underline::Dotted:
    case Underline::ThickDotted:
        return QTextCharFormat::DotLine;
    case Underline::Dash:
    case Underline::LongDash:
    case Underline::ThickDash:
    case Underline::ThickLongDash:
        return QTextCharFormat::DashUnderline;
    case Underline::DashDot:
    case Underline::ThickDashDot:
        return QTextCharFormat::DashDotLine;
    case Underline::DashDotDot:
    case Underline::ThickDashDotDot:
        return QTextCharFormat::DashDotDotLine;
    case Underline::Wave:
    case Underline::HeavyWave:
    case Underline::DoubleWave:
        return QTextCharFormat::WaveUnderline;
    }
    return QTextCharFormat::SingleUnderline;
}

// Picks one plain kind for each style, as WaveUnderline gives Wave and not DoubleWave. It serves
// formats whose stored kind is absent or no longer fits.
Underline underlineKind(QTextCharFormat::UnderlineStyle style)
{
    switch (style) {
    case QTextCharFormat::NoUnderline:
        return Underline::None;
    case QTextCharFormat::DashUnderline:
        return Underline::Dash;
    case QTextCharFormat::DotLine:
        return Underline::Dotted;
    case QTextCharFormat::DashDotLine:
        return Underline::DashDot;
    case QTextCharFormat::DashDotDotLine:
        return Underline::DashDotDot;
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline:
        return Underline::Wave;
    default:
        return Underline::Single;
    }
}

} // namespace

void setUnderline(QTextCharFormat &format, Underline kind)
{
    format.setUnderlineStyle(qtUnderlineStyle(kind));
    // Set for every kind, so that merging the format replaces the kind an older one held.
    format.setProperty(underlineKindProperty, int(kind));
}

Underline underlineOf(const QTextCharFormat &format)
{
    // The bare FontUnderline flag can stand without a style, and underlineStyle() would then
    // report no underline.
    if (!format.hasProperty(QTextFormat::TextUnderlineStyle))
        return format.boolProperty(QTextFormat::FontUnderline) ? Underline::Single
                                                               : Underline::None;
    const QTextCharFormat::UnderlineStyle style = format.underlineStyle();
    if (format.hasProperty(underlineKindProperty)) {
        const int kind = format.intProperty(underlineKindProperty);
        // The property is a plain int, so its range is checked before the cast, with DoubleWave as
        // the highest kind accepted. A stored Thick is returned while the style is
        // SingleUnderline; once other code sets DashUnderline, Thick no longer matches and the
        // result is Dash.
        if (kind >= 0 && kind <= int(Underline::DoubleWave)
            && qtUnderlineStyle(Underline(kind)) == style)
            return Underline(kind);
    }
    return underlineKind(style);
}

// A value at its default is not written, so it does not clear one the format already holds.
void setCharacterProperties(QTextCharFormat &format, const CharacterFormat &properties)
{
    if (properties.underline != Underline::None)
        setUnderline(format, properties.underline);
    if (properties.underlineColor)
        format.setUnderlineColor(QColor::fromRgb(*properties.underlineColor));
    if (properties.capitals != Capitals::None)
        format.setFontCapitalization(properties.capitals == Capitals::Small ? QFont::SmallCaps
                                                                            : QFont::AllUppercase);
    if (properties.hidden)
        format.setProperty(hiddenProperty, true);
    if (properties.spacingTwips != 0) {
        // The type goes with the value, since Qt otherwise takes letter spacing as a percentage.
        // At 1440 twips to the inch, 30 twips become 2 pixels.
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        // Qt's absolute letter spacing is in pixels of the layout's 96 to the inch.
        format.setFontLetterSpacing(properties.spacingTwips / twipsPerPixel);
    }
    if (properties.scalePercent != 100)
        format.setFontStretch(properties.scalePercent);
    if (properties.language != 0)
        format.setProperty(languageProperty, properties.language);
    if (properties.eastAsianLanguage != 0)
        format.setProperty(eastAsianLanguageProperty, properties.eastAsianLanguage);
    if (properties.languageNp != 0)
        format.setProperty(languageNpProperty, properties.languageNp);
}

void readCharacterProperties(const QTextCharFormat &format, CharacterFormat &properties)
{
    properties.underline = underlineOf(format);
    // An unset colour would come back as black, making an automatic colour an explicit one;
    // without the property the field keeps what the caller put there.
    if (format.hasProperty(QTextFormat::TextUnderlineColor))
        properties.underlineColor = format.underlineColor().rgb();
    switch (format.fontCapitalization()) {
    case QFont::SmallCaps:
        properties.capitals = Capitals::Small;
        break;
    case QFont::AllUppercase:
        properties.capitals = Capitals::All;
        break;
    default:
        properties.capitals = Capitals::None;
        break;
    }
    properties.hidden = isHidden(format);
    // Percentage spacing, also the type of a format with none set, has no length in twips and
    // reads as 0. Rounding keeps a product just under a whole twip from losing one.
    properties.spacingTwips = format.fontLetterSpacingType() == QFont::AbsoluteSpacing
                                  ? int(std::lround(format.fontLetterSpacing() * twipsPerPixel))
                                  : 0;
    // Qt gives 0 for a stretch that was never set, which here means the normal width.
    properties.scalePercent = format.fontStretch() > 0 ? format.fontStretch() : 100;
    // An absent property reads as 0, the value for which setCharacterProperties writes no
    // language.
    properties.language = format.intProperty(languageProperty);
    properties.eastAsianLanguage = format.intProperty(eastAsianLanguageProperty);
    properties.languageNp = format.intProperty(languageNpProperty);
}

bool isHidden(const QTextCharFormat &format)
{
    return format.boolProperty(hiddenProperty);
}

} // namespace rtf
