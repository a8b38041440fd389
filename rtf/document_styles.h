#pragma once

#include "rtf/rich_text.h"

#include <QHash>
#include <QSet>
#include <QTextFormat>

class QTextBlockFormat;
class QTextCharFormat;
class QTextDocument;

namespace rtf {

// The document's style sheet, properties and default languages are kept in its root frame's
// format: the layout ignores the property, QTextDocument::clone copies it, clear() and a new
// document drop it, and since setting it is an edit, Undo of an Open takes the old document's
// back with its text.
inline constexpr int stylesAndInfoProperty = QTextFormat::UserProperty + 300;
// A paragraph's and a run's style, by name, so that text pasted from another document keeps it.
inline constexpr int paragraphStyleProperty = QTextFormat::UserProperty + 301;
inline constexpr int characterStyleProperty = QTextFormat::UserProperty + 302;
// The file's default font (\deff), kept beside them to be written back as the document's.
inline constexpr int defaultFontProperty = QTextFormat::UserProperty + 303;

// \outlinelevel 0 to 8.
inline constexpr int maxHeadingLevel = 9;

// Sets them as one edit; an empty font name keeps no default font.
void setStylesAndInfo(QTextDocument &document,
                      const StylesAndInfo &stylesAndInfo,
                      const Font &defaultFont = {});
StylesAndInfo stylesAndInfoOf(const QTextDocument &document);
std::optional<Font> keptDefaultFont(const QTextDocument &document);

// The heading level the style gives: its outline level, or N for a paragraph style named
// "heading N", as word processors name their built-in headings; 0 for none.
int headingLevel(const Style &style);

// Gives the format the paragraph's style (named) and heading level.
void setParagraphStyle(QTextBlockFormat &format,
                       const Paragraph &paragraph,
                       const StylesAndInfo &stylesAndInfo);
// Gives the format the run's character style, named.
void setCharacterStyle(QTextCharFormat &format,
                       const CharacterFormat &character,
                       const StylesAndInfo &stylesAndInfo);

// The styles of a document's paragraphs and runs as indexes into its styles, found by name. A
// style the document does not know (pasted from another) is added by its name, and so is a
// "heading N" style for a heading without a style (pasted HTML's <h1>), so that other word
// processors show it as a heading.
class StyleIndexes
{
public:
    explicit StyleIndexes(StylesAndInfo &stylesAndInfo);

    int paragraphStyle(const QTextBlockFormat &format);
    int characterStyle(const QTextCharFormat &format);

private:
    int styleIndex(StyleKind kind, const QString &name);

    StylesAndInfo &m_stylesAndInfo;
    QHash<std::pair<int, QString>, int> m_indexes;
    // Readers keep style numbers up to maxTableIndex only, so an added style takes the lowest
    // number free; none below m_nextNumber is.
    QSet<int> m_numbers;
    int m_nextNumber = 1;
};

} // namespace rtf
