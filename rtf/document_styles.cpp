/*
 * Carries a style sheet, its document information and the default font through a QTextDocument.
 * The sheet and font sit on the root frame, while paragraphs and runs name their style in their
 * own formats. On the way back, StyleIndexes turns those names into indexes again, appending to
 * the caller's sheet what it lacks, so the sheet is complete only after the formats have been
 * looked up.
 */
#include "rtf/document_styles.h"

#include "rtf/rtf_control_words.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

namespace rtf {

namespace {

// Must stay in the form headingLevel() recognises, so that a style added under this name is found
// as that heading on the next lookup.
QString headingStyleName(int level)
{
    return QStringLiteral("heading %1").arg(level);
}

} // namespace

void setStylesAndInfo(QTextDocument &document,
                      const StylesAndInfo &stylesAndInfo,
                      const Font &defaultFont)
{
    QTextFrame &root = *document.rootFrame();
    const QTextFrameFormat old = root.frameFormat();
    QTextFrameFormat format = old;
    if (stylesAndInfo == StylesAndInfo())
        format.clearProperty(stylesAndInfoProperty);
    else
        format.setProperty(stylesAndInfoProperty, QVariant::fromValue(stylesAndInfo));
    // Clearing, rather than storing an empty font, lets keptDefaultFont() tell "none" by the
    // missing property and drops a font set earlier.
    if (defaultFont.name.isEmpty())
        format.clearProperty(defaultFontProperty);
    else
        format.setProperty(defaultFontProperty, QVariant::fromValue(defaultFont));
    // An edit the less where nothing changes, as for most plain documents.
    if (!(format == old))
        root.setFrameFormat(format);
}

StylesAndInfo stylesAndInfoOf(const QTextDocument &document)
{
    return document.rootFrame()
        ->frameFormat()
        .property(stylesAndInfoProperty)
        .value<StylesAndInfo>();
}

std::optional<Font> keptDefaultFont(const QTextDocument &document)
{
    const QVariant font = document.rootFrame()->frameFormat().property(defaultFontProperty);
    if (!font.isValid())
        return std::nullopt;
    return font.value<Font>();
}

// Character styles never count as headings, and an explicit level wins over the name. The name is
// matched whole, in either case and without outer spaces: " Heading 3 " gives 3, but "heading 10"
// gives 0.
int headingLevel(const Style &style)
{
    if (style.kind != StyleKind::Paragraph)
        return 0;
    if (style.paragraph.headingLevel > 0)
        return style.paragraph.headingLevel;
    static const QRegularExpression heading(QStringLiteral("^heading ([1-9])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = heading.match(style.name.trimmed());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

void setParagraphStyle(QTextBlockFormat &format,
                       const Paragraph &paragraph,
                       const StylesAndInfo &stylesAndInfo)
{
    // An index of -1 or past the end of the sheet sets no style name; the heading level below is
    // applied regardless.
    if (paragraph.style >= 0 && size_t(paragraph.style) < stylesAndInfo.styles.size())
        format.setProperty(paragraphStyleProperty,
                           stylesAndInfo.styles[size_t(paragraph.style)].name);
    if (paragraph.headingLevel > 0)
        format.setHeadingLevel(paragraph.headingLevel);
}

void setCharacterStyle(QTextCharFormat &format,
                       const CharacterFormat &character,
                       const StylesAndInfo &stylesAndInfo)
{
    if (character.style >= 0 && size_t(character.style) < stylesAndInfo.styles.size())
        format.setProperty(characterStyleProperty,
                           stylesAndInfo.styles[size_t(character.style)].name);
}

// Holds the sheet by reference and indexes it once, so the sheet must outlive this object and its
// styles must not be reordered or removed meanwhile.
StyleIndexes::StyleIndexes(StylesAndInfo &stylesAndInfo)
    : m_stylesAndInfo(stylesAndInfo)
{
    const std::vector<Style> &styles = stylesAndInfo.styles;
    for (size_t i = 0; i < styles.size(); ++i) {
        // A style is found by name among those of its kind; of two of one name, the first.
        const std::pair<int, QString> key{int(styles[i].kind), styles[i].name};
        if (!m_indexes.contains(key))
            m_indexes.insert(key, int(i));
        // The number is reserved even for a style whose name is already taken, so that an added
        // style cannot collide with it.
        m_numbers.insert(styles[i].number);
    }
}

int StyleIndexes::paragraphStyle(const QTextBlockFormat &format)
{
    if (format.hasProperty(paragraphStyleProperty))
        return styleIndex(StyleKind::Paragraph, format.stringProperty(paragraphStyleProperty));
    // Levels above 9 are treated as 9, and zero or less means no heading, hence no style.
    const int level = std::min(format.headingLevel(), maxHeadingLevel);
    if (level <= 0)
        return -1;
    const std::vector<Style> &styles = m_stylesAndInfo.styles;
    // The first style in the sheet that gives this level is used, whatever its name, before a new
    // "heading N" is added.
    const auto heading = std::find_if(styles.cbegin(), styles.cend(), [&](const Style &style) {
        return headingLevel(style) == level;
    });
    if (heading != styles.cend())
        return int(heading - styles.cbegin());
    return styleIndex(StyleKind::Paragraph, headingStyleName(level));
}

int StyleIndexes::characterStyle(const QTextCharFormat &format)
{
    if (!format.hasProperty(characterStyleProperty))
        return -1;
    return styleIndex(StyleKind::Character, format.stringProperty(characterStyleProperty));
}

// Returns the position in the styles vector, not the style's number. With numbers 1, 2 and 4
// taken, the first added style gets 3 and the next one 5, while their indexes simply follow the
// end of the vector.
int StyleIndexes::styleIndex(StyleKind kind, const QString &name)
{
    const std::pair<int, QString> key{int(kind), name};
    if (const auto known = m_indexes.constFind(key); known != m_indexes.cend())
        return *known;
    while (m_numbers.contains(m_nextNumber))
        ++m_nextNumber;
    // Once the numbers run out nothing is added and the result is -1, which the setters above take
    // as no style; known names are still found.
    if (m_nextNumber > maxTableIndex)
        return -1;
    m_numbers.insert(m_nextNumber);
    Style style;
    style.kind = kind;
    style.number = m_nextNumber;
    style.name = name;
    const int index = int(m_stylesAndInfo.styles.size());
    m_stylesAndInfo.styles.push_back(std::move(style));
    m_indexes.insert(key, index);
    return index;
}

} // namespace rtf
