/*
 * Puts a document into plain lines of text, so that our own RTF reading can be compared with what
 * LibreOffice or AbiWord made of the same file. Three readers, one over rtf::RichText and two over
 * XML, walk their source in document order and hand tables, paragraphs, characters and pictures to
 * a Description, which joins characters of equal format and writes the lines. The XML readers
 * first gather styles, then resolve them for the paragraphs and spans, with stacks for what is
 * open. Two readings agree only if each word is spelled and ordered alike, so a change to one
 * reader's wording belongs in the others.
 */
#include "support/oracle_reading.h"

#include "rtf/rich_text.h"

#include <QColor>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace testsupport {

namespace {

// The formatting a reader shows on a run of characters.
struct ShownFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QString vertical; // "", "super" or "sub"
    QString font;
    double size = 12;
    // Stays black where a reader finds no colour stated; describedReading falls back to the same
    // black, so both sides print the same word.
    QString color = "#000000";
    QString background;
    QString link;
    // With ReadingOptions::characterDetails: "small-caps", "caps", "hidden",
    // "underline=dotted-bold", "underline-color=#rrggbb", "spacing=3" (points), "scale=150",
    // "language=de-DE", "language-asian=zh-CN".
    QStringList details;

    // The result is also the key by which Description joins characters, so two formats are one
    // exactly when these strings are equal. Font, size and colour are printed for each format, the
    // rest only when set: bold 12 point Arial gives "bold font=Arial size=12 color=#000000".
    // Numbers use QString::number, so 12.0 prints as "12".
    QString described() const
    {
        QStringList words;
        if (bold)
            words << "bold";
        if (italic)
            words << "italic";
        if (underline)
            words << "underline";
        if (strike)
            words << "strike";
        if (!vertical.isEmpty())
            words << vertical;
        words << "font=" + font << "size=" + QString::number(size) << "color=" + color;
        if (!background.isEmpty())
            words << "background=" + background;
        if (!link.isEmpty())
            words << "link=" + link;
        words << details;
        return words.join(u' ');
    }
};

// The lines of a description, with the runs of characters of one format joined. A paragraph's
// line waits for its first character, for the options that depend on it.
class Description
{
public:
    explicit Description(const ReadingOptions &options = {})
        : m_options(options)
    {}

    // The line's index, so that a reader that learns the table's size at its end can set it.
    qsizetype tableStart(int rows, int columns)
    {
        // An empty paragraph may still be waiting in front of the table, and its line has to come
        // before the table's.
        flush();
        m_lines << QString("table %1x%2").arg(rows).arg(columns);
        return m_lines.size() - 1;
    }

    // The index from tableStart stays right because lines are only appended, never inserted or
    // removed.
    void setTableSize(qsizetype line, int rows, int columns)
    {
        m_lines[line] = QString("table %1x%2").arg(rows).arg(columns);
    }

    // Marks the next paragraph as the one after a table, which two of the options treat apart.
    // FlatOdtReading does not call this, so those rules never apply to it.
    void tableEnd()
    {
        flush();
        m_afterTable = true;
    }

    void paragraph(bool rightToLeft,
                   QString alignment,
                   const QString &list,
                   const QString &cell,
                   const QStringList &details = {})
    {
        // Must come before the fields below change: flush still needs the old paragraph's cell and
        // its after-table flag, and may set m_afterTable again for this one.
        flush();
        // Without rightToLeftSides, the two sides of a right-to-left paragraph count as equal;
        // "center" and "justify" are still told apart.
        if (rightToLeft && !m_options.rightToLeftSides
            && (alignment == "start" || alignment == "end"))
            alignment = "start-or-end";
        m_paragraph = QString("paragraph %1 %2").arg(rightToLeft ? "rtl" : "ltr", alignment);
        if (!list.isEmpty())
            m_paragraph += " list " + list;
        for (QString detail : m_options.paragraphDetails ? details : QStringList()) {
            // Cuts the leader off at the last comma: "tab=72,right,." becomes "tab=72,right". A
            // tab without a leader ends in a comma and loses that too, so both come out alike.
            if (!m_options.tabLeaders && detail.startsWith(u"tab="))
                detail.truncate(detail.lastIndexOf(u','));
            m_paragraph += ' ' + detail;
        }
        m_cell = cell;
        // Hands the flag over to this paragraph and clears it, so that one tableEnd marks one
        // paragraph.
        m_paragraphAfterTable = std::exchange(m_afterTable, false);
    }

    void text(QStringView text, const QString &format)
    {
        // An empty piece is no first character: going on would write the waiting paragraph's line
        // too early and perhaps with the wrong answer about a link.
        if (text.isEmpty())
            return;
        // The leading space is always there for a real link, since described() puts the font, size
        // and colour in front of it.
        if (!m_paragraph.isEmpty())
            paragraphLine(format.contains(QLatin1String(" link=")));
        // Characters of an equal format only grow m_text, so a reader may send them one by one and
        // still get one line per stretch. After a new paragraph m_text is already empty, and
        // nothing is written here.
        if (format != m_format)
            flushText();
        m_format = format;
        m_text += text;
    }

    // Flushing first writes the line of a paragraph that begins with the picture. Text after the
    // picture in the same paragraph gets a text line of its own but no second paragraph line.
    // Sizes are rounded to whole pixels, so 40.03 and 39.98 both show as 40.
    void picture(double widthPixels, double heightPixels)
    {
        flush();
        m_lines << QString("picture %1x%2")
                       .arg(std::lround(widthPixels))
                       .arg(std::lround(heightPixels));
    }

    QStringList lines()
    {
        flush();
        return m_lines;
    }

private:
    // Closes whatever is pending. A paragraph still waiting here has had no character, so it is
    // empty or begins with a table or picture.
    void flush()
    {
        if (!m_paragraph.isEmpty()) {
            if (m_paragraphAfterTable && !m_options.emptyParagraphAfterTable) {
                // The next paragraph is then the one right after the table.
                m_paragraph.clear();
                // The dropped paragraph passes its place on: with several empty paragraphs after a
                // table, each is dropped in turn until one has text.
                m_afterTable = true;
            } else
                paragraphLine(false);
        }
        flushText();
    }

    void paragraphLine(bool startsWithLink)
    {
        QString line = m_paragraph;
        // Such a paragraph loses its direction, alignment, list and details, and keeps only the
        // word "paragraph" and its cell. Both readings need the same option for these lines to
        // match.
        if ((!m_cell.isEmpty() || m_paragraphAfterTable) && startsWithLink
            && !m_options.tableParagraphStartingWithLink)
            line = "paragraph";
        if (!m_cell.isEmpty())
            line += " in cell " + m_cell;
        m_lines << line;
        m_paragraph.clear();
    }

    void flushText()
    {
        if (!m_text.isEmpty())
            m_lines << QString::fromUtf8("“%1” %2").arg(m_text, m_format);
        m_text.clear();
    }

    ReadingOptions m_options;
    QStringList m_lines;
    QString m_paragraph; // the line of the paragraph whose first character has not come
    QString m_cell;
    // Belongs to the waiting paragraph, while m_afterTable belongs to the one that comes next.
    bool m_paragraphAfterTable = false;
    bool m_afterTable = false;
    QString m_text;
    QString m_format;
};

// True for letters of right-to-left scripts such as Hebrew and Arabic. Digits, spaces and
// punctuation have other direction classes and give false, even inside right-to-left text.
bool isRightToLeft(QChar c)
{
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
}

// "start" or "end" as a paragraph of that direction has a side of the page.
QString logicalAlignment(const QString &side, bool rightToLeft)
{
    if (side == "left")
        return rightToLeft ? "end" : "start";
    if (side == "right")
        return rightToLeft ? "start" : "end";
    // "center", "justify" and values that are already "start" or "end" pass through unchanged.
    return side;
}

QString listStyleName(rtf::ListStyle style)
{
    switch (style) {
    case rtf::ListStyle::Disc:
        return "disc";
    case rtf::ListStyle::Circle:
        return "circle";
    case rtf::ListStyle::Square:
        return "square";
    case rtf::ListStyle::Decimal:
        return "decimal";
    case rtf::ListStyle::LowerAlpha:
        return "lower-alpha";
    case rtf::ListStyle::UpperAlpha:
        return "upper-alpha";
    case rtf::ListStyle::LowerRoman:
        return "lower-roman";
    case rtf::ListStyle::UpperRoman:
        return "upper-roman";
    }
    // Reached only by a value outside the enumerators above. The switch has no default, so a
    // compiler that checks switches can point out a new enumerator that has no name here.
    return "other";
}

QString colorName(QRgb color)
{
    // QColor ignores the alpha of a QRgb and writes "#rrggbb" in lower case, which is why the XML
    // readers lower the case of their colours.
    return QColor(color).name();
}

// The underline as ODF states it: its style, then "-double", "-bold" and "-words" for its type,
// width and mode where they are not the plain ones.
QString underlineName(rtf::Underline kind)
{
    using U = rtf::Underline;
    // FlatOdtReading::characterDetails builds the same words out of separate ODF attributes, so
    // each name here has to equal that composition: a thick dotted line is "dotted" plus "-bold".
    switch (kind) {
    case U::None:
        return "none";
    case U::Single:
        return "solid";
    case U::Words:
        return "solid-words";
    case U::Double:
        return "solid-double";
    case U::Dotted:
        return "dotted";
    case U::Dash:
        return "dash";
    // ODF names the dot before the dash, the other way round from the enumerator.
    case U::DashDot:
        return "dot-dash";
    case U::DashDotDot:
        return "dot-dot-dash";
    case U::LongDash:
        return "long-dash";
    case U::Thick:
        return "solid-bold";
    case U::ThickDotted:
        return "dotted-bold";
    case U::ThickDash:
        return "dash-bold";
    case U::ThickDashDot:
        return "dot-dash-bold";
    case U::ThickDashDotDot:
        return "dot-dot-dash-bold";
    case U::ThickLongDash:
        return "long-dash-bold";
    case U::Wave:
        return "wave";
    case U::HeavyWave:
        return "wave-bold";
    case U::DoubleWave:
        return "wave-double";
    }
    return "solid";
}

// The language and country of a Windows language id, for those the tests use.
QString languageName(int id)
{
    static const QHash<int, QString> names = {{1031, "de-DE"},
                                              {1033, "en-US"},
                                              {1036, "fr-FR"},
                                              {1041, "ja-JP"},
                                              {1045, "pl-PL"},
                                              {2052, "zh-CN"},
                                              {2057, "en-GB"}};
    // An id outside the table shows as its number, which cannot equal a name such as "de-DE" from
    // the ODF side; a test with a further language needs an entry above.
    return names.value(id, QString::number(id));
}

// The words are joined into one string for comparison, so their order must stay that of
// FlatOdtReading::characterDetails.
QStringList characterDetails(const rtf::CharacterFormat &format)
{
    QStringList details;
    if (format.capitals == rtf::Capitals::Small)
        details << "small-caps";
    else if (format.capitals == rtf::Capitals::All)
        details << "caps";
    if (format.hidden)
        details << "hidden";
    if (format.underline != rtf::Underline::None)
        details << "underline=" + underlineName(format.underline);
    // A colour without an underline is left out, as the ODF side also looks at the colour only
    // under an underline.
    if (format.underline != rtf::Underline::None && format.underlineColor)
        details << "underline-color=" + colorName(*format.underlineColor);
    // Twips are twentieths of a point, so half their number is tenths of a point; rounding there
    // and dividing by 10 gives points with one decimal. 60 twips give "spacing=3", and 25 give
    // 12.5, then 13, then "spacing=1.3".
    if (format.spacingTwips != 0)
        details << "spacing=" + QString::number(std::round(format.spacingTwips / 2.0) / 10);
    if (format.scalePercent != 100)
        details << "scale=" + QString::number(format.scalePercent);
    // Zero means that no language is stated, and adds no word.
    if (format.language != 0)
        details << "language=" + languageName(format.language);
    if (format.eastAsianLanguage != 0)
        details << "language-asian=" + languageName(format.eastAsianLanguage);
    return details;
}

// A length in whole points, as the paragraph details show it.
QString wholePoints(double points)
{
    // Halves round away from zero: 7.5 gives 8 and -7.5 gives -8.
    return QString::number(std::lround(points));
}

QStringList paragraphDetails(const rtf::ParagraphFormat &format)
{
    QStringList details;
    // A zero length adds no word, so only what differs from zero is listed. 720 twips are 36
    // points: "indent-start=36".
    const auto length = [&](const char *name, int twips) {
        if (twips != 0)
            details << QString("%1=%2").arg(name, wholePoints(twips / 20.0));
    };
    length("indent-start", format.startIndent);
    length("indent-end", format.endIndent);
    length("first-line", format.firstLineIndent);
    length("before", format.spaceBefore);
    length("after", format.spaceAfter);
    // The sign and the flag choose among three meanings. As a multiple, 240 is a single line, so
    // 360 gives "line=150%". A positive value without the flag is a least height in twips, and a
    // negative one an exact height: -280 gives "line=exactly-14". Zero adds nothing.
    if (format.lineSpacing > 0 && format.lineSpacingMultiple)
        details << "line=" + QString::number(std::lround(format.lineSpacing * 100.0 / 240)) + '%';
    else if (format.lineSpacing > 0)
        details << "line=at-least-" + wholePoints(format.lineSpacing / 20.0);
    else if (format.lineSpacing < 0)
        details << "line=exactly-" + wholePoints(-format.lineSpacing / 20.0);
    // Both arrays are indexed by the numeric value of the enumerators without a range check, so
    // their order must follow rtf::TabStop's kind and leader. A new enumerator needs an entry
    // here.
    static const char *const kinds[] = {"left", "right", "center", "char", "bar"};
    static const char *const leaders[] = {"", ".", "\u00b7", "-", "_", "_", "="};
    // A right tab at 1440 twips with a dotted leader gives "tab=72,right,.". The last comma stays
    // when there is no leader, and Description::paragraph relies on it.
    for (const rtf::TabStop &tab : format.tabs)
        details << QString("tab=%1,%2,%3")
                       .arg(wholePoints(tab.position / 20.0),
                            kinds[int(tab.kind)],
                            QString::fromUtf8(leaders[int(tab.leader)]));
    return details;
}

// Each detail starts with a space because the result is appended straight to the cell's place:
// "0,1 fill=#ffff00 valign=middle". Top alignment adds nothing.
QString cellDetails(const rtf::TableCell &cell)
{
    QString details;
    if (cell.background)
        details += " fill=" + colorName(*cell.background);
    if (cell.verticalAlignment == rtf::CellVerticalAlignment::Center)
        details += " valign=middle";
    else if (cell.verticalAlignment == rtf::CellVerticalAlignment::Bottom)
        details += " valign=bottom";
    return details;
}

// The length in pixels at 96 dpi of an ODF or AbiWord measure ("0.0417in", "1.2cm", "3pt").
double pixels(const QString &measure)
{
    // Each factor is the number of pixels in one unit, 96 to the inch: "3pt" is 3 * 96 / 72 = 4
    // pixels, and "1.2cm" about 45.35.
    static const std::pair<const char *, double> units[]
        = {{"in", 96.0}, {"cm", 96.0 / 2.54}, {"mm", 96.0 / 25.4}, {"pt", 96.0 / 72}, {"px", 1.0}};
    for (const auto &[unit, factor] : units) {
        if (measure.endsWith(QLatin1String(unit)))
            return measure.chopped(int(qstrlen(unit))).toDouble() * factor;
    }
    // A bare number is taken as pixels. Text that is no number, an empty string included, gives 0.
    return measure.toDouble();
}

double points(const QString &measure)
{
    // Rounded to hundredths of a point, which removes the remainders of the way through inches and
    // pixels: "0.1665in" is 15.984 pixels, 11.988 points, and shows as 11.99.
    return std::round(pixels(measure) * 72 / 96 * 100) / 100;
}

// Properties by name, each level of styles over the one below.
using Properties = QHash<QString, QString>;

// Takes the lower level by value and changes that copy, so the caller's level stays as it was.
// Where both levels have a key, the upper one wins.
Properties over(Properties below, const Properties &above)
{
    for (auto it = above.cbegin(); it != above.cend(); ++it)
        below.insert(it.key(), it.value());
    return below;
}

// --- LibreOffice's flat ODF -------------------------------------------------------------------

// A document read element by element: its subclass takes the start and end of each element and
// the text between them into the description.
class XmlReading
{
public:
    XmlReading(const QByteArray &xml, const ReadingOptions &options)
        : m_xml(xml)
        , m_description(options)
    {}
    virtual ~XmlReading() = default;

    // An element without content still gives a start and an end, so an empty paragraph is seen
    // too. atEnd() is also true after a parse error; the lines read up to there are then the
    // result.
    QStringList read()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                start();
            else if (m_xml.isEndElement())
                end();
            else if (m_xml.isCharacters())
                text(m_xml.text());
        }
        return m_description.lines();
    }

protected:
    virtual void start() = 0;
    virtual void end() = 0;
    virtual void text(QStringView text) = 0;

    // The name is matched with its prefix as the document writes it, such as "fo:color". A missing
    // attribute gives an empty string, the same as an empty one.
    QString attribute(const char *name) const
    {
        return m_xml.attributes().value(QLatin1String(name)).toString();
    }

    QXmlStreamReader m_xml;
    Description m_description;
};

struct OdfStyle
{
    // A key into m_styles. A style that states no parent gets "default-" and its family, so
    // lookups end at the default style of that family, whose own parent stays empty.
    QString parent;
    Properties text;
    Properties paragraph;
    QString listStyle;
    // Unset means that the style says nothing and its parent decides; an empty list means that it
    // has no tabs, even if the parent has some.
    std::optional<QStringList> tabs; // "tab=72,right,." as the paragraph details show them
    Properties cell;
};

// Flat ODF puts its fonts and styles before the body, so the maps are filled by the time the first
// paragraph looks something up. In the body, each opening element pushes onto a stack and its end
// pops it again; a branch added to start() that pushes needs its counterpart in end().
class FlatOdtReading : public XmlReading
{
public:
    // Only the options that ask for details: LibreOffice's reading shows the rest as ours does.
    FlatOdtReading(const QByteArray &fodt, const ReadingOptions &options)
        : XmlReading(fodt,
                     {.characterDetails = options.characterDetails,
                      .paragraphDetails = options.paragraphDetails})
        , m_characterDetails(options.characterDetails)
        , m_cellDetails(options.cellDetails)
    {}

private:
    struct OpenTable
    {
        qsizetype line = 0; // where its "table" line goes
        // Starts one before the first row, since each row element counts up first. At the table's
        // end, row + 1 is therefore the number of rows, and 0 for a table without any.
        int row = -1;
        int column = 0;
        int columns = 0;
    };

    // LibreOffice keeps each space of a run of spaces in RTF as a six-per-em space and a space.
    void text(QStringView text) override
    {
        // Keeps out the white space between elements outside paragraphs, and any text inside a
        // frame, of which only the size is described.
        if (m_inParagraph && m_frames == 0)
            characters(text.toString().replace(QString::fromUtf8("\u2006 "), " "));
    }

    void start() override
    {
        const QStringView name = m_xml.qualifiedName();
        if (name == u"style:font-face") {
            // A family name with spaces stands in single quotes there: "'Times New Roman'" is
            // stored without them, as the other readers show it.
            QString family = attribute("svg:font-family");
            family.remove(u'\'');
            m_fonts.insert(attribute("style:name"), family);
        } else if (name == u"style:style" || name == u"style:default-style") {
            // Remembered until the element ends, because the properties come as child elements
            // that do not name their style. Default styles have no name of their own and are kept
            // by family, for example "default-paragraph".
            m_styleName = name == u"style:default-style" ? "default-" + attribute("style:family")
                                                         : attribute("style:name");
            OdfStyle &style = m_styles[m_styleName];
            style.parent = attribute("style:parent-style-name");
            if (style.parent.isEmpty() && name == u"style:style")
                style.parent = "default-" + attribute("style:family");
            style.listStyle = attribute("style:list-style-name");
        } else if (name == u"style:text-properties" && !m_styleName.isEmpty()) {
            for (const QXmlStreamAttribute &property : m_xml.attributes())
                m_styles[m_styleName].text.insert(property.qualifiedName().toString(),
                                                  property.value().toString());
        } else if (name == u"style:paragraph-properties" && !m_styleName.isEmpty()) {
            for (const QXmlStreamAttribute &property : m_xml.attributes())
                m_styles[m_styleName].paragraph.insert(property.qualifiedName().toString(),
                                                       property.value().toString());
        } else if (name == u"style:table-cell-properties" && !m_styleName.isEmpty()) {
            for (const QXmlStreamAttribute &property : m_xml.attributes())
                m_styles[m_styleName].cell.insert(property.qualifiedName().toString(),
                                                  property.value().toString());
        } else if (name == u"style:tab-stops" && !m_styleName.isEmpty()) {
            // Set even when no stop follows, so that an empty element hides the parent's tabs.
            m_styles[m_styleName].tabs = QStringList();
        } else if (name == u"style:tab-stop" && !m_styleName.isEmpty()) {
            const QString leaderStyle = attribute("style:leader-style");
            QString leader = leaderStyle.isEmpty() || leaderStyle == "none"
                                 ? QString()
                                 : attribute("style:leader-text");
            // A leader of spaces looks like none, and is shown as none.
            if (leader == " ")
                leader.clear();
            std::optional<QStringList> &tabs = m_styles[m_styleName].tabs;
            if (!tabs)
                tabs.emplace();
            *tabs << QString("tab=%1,%2,%3")
                         .arg(wholePoints(points(attribute("style:position"))),
                              attribute("style:type").isEmpty() ? "left" : attribute("style:type"),
                              leader);
        } else if (name == u"text:list-style") {
            m_listStyleName = attribute("style:name");
        } else if (name == u"text:list-level-style-bullet" && !m_listStyleName.isEmpty()) {
            // Only the hollow round and the small square bullet are told apart; any other
            // character counts as a disc.
            const QString bullet = attribute("text:bullet-char");
            m_listLevels[m_listStyleName].insert(attribute("text:level").toInt(),
                                                 bullet == QString::fromUtf8("◦")   ? "circle"
                                                 : bullet == QString::fromUtf8("▪") ? "square"
                                                                                    : "disc");
        } else if (name == u"text:list-level-style-number" && !m_listStyleName.isEmpty()) {
            static const QHash<QString, QString> formats = {{"1", "decimal"},
                                                            {"a", "lower-alpha"},
                                                            {"A", "upper-alpha"},
                                                            {"i", "lower-roman"},
                                                            {"I", "upper-roman"}};
            m_listLevels[m_listStyleName].insert(
                attribute("text:level").toInt(),
                formats.value(attribute("style:num-format"), "other"));
        } else if (name == u"text:list") {
            const QString style = attribute("text:style-name");
            // A nested list without a style name takes over that of the list around it. An entry
            // is pushed in either case, because the size of the stack gives the level.
            m_lists.push_back(style.isEmpty() && !m_lists.empty() ? m_lists.back() : style);
        } else if (name == u"text:list-item") {
            m_listItems.push_back(true);
        } else if (name == u"text:list-header") {
            // A header belongs to the list but has no label, so its paragraphs are described
            // without a list.
            m_listItems.push_back(false);
        } else if (name == u"table:table") {
            // The size is known only at the table's end, so a "table 0x0" line holds the place and
            // its index is kept.
            m_tables.push_back({m_description.tableStart(0, 0)});
        } else if (name == u"table:table-row" && !m_tables.empty()) {
            ++m_tables.back().row;
            m_tables.back().column = 0;
        } else if ((name == u"table:table-cell" || name == u"table:covered-table-cell")
                   && !m_tables.empty()) {
            // A covered cell, hidden under a merged one, still takes up a column: after a cell
            // that spans two columns, the next real cell is "0,2". It also pushes an empty entry,
            // because its end pops one. The column is counted up only after the cell's place has
            // been written.
            OpenTable &table = m_tables.back();
            if (name == u"table:table-cell")
                m_cells.push_back(QString("%1,%2").arg(table.row).arg(table.column)
                                  + cellDetails(attribute("table:style-name")));
            else
                m_cells.push_back(QString());
            table.columns = std::max(table.columns, ++table.column);
        } else if (name == u"text:p" || name == u"text:h") {
            paragraphStart(attribute("text:style-name"));
        } else if (name == u"text:span") {
            // The stack holds complete properties, not differences, so the top entry alone formats
            // a character and popping it restores the outer format. back() needs the entry that
            // paragraphStart puts there.
            m_spans.push_back(over(m_spans.back(), textProperties(attribute("text:style-name"))));
        } else if (name == u"text:a") {
            m_links.push_back(attribute("xlink:href"));
            // A link can have a text style as well, so it pushes a span entry besides its address,
            // and its end pops both.
            m_spans.push_back(over(m_spans.back(), textProperties(attribute("text:style-name"))));
        } else if (name == u"text:s" && m_inParagraph) {
            // Without text:c, toInt() gives 0 and the element stands for one space.
            const int count = std::max(1, attribute("text:c").toInt());
            characters(QString(count, u' '));
        } else if (name == u"text:tab" && m_inParagraph) {
            characters(u"\t");
        } else if (name == u"text:line-break" && m_inParagraph) {
            characters(QString(QChar::LineSeparator));
        } else if (name == u"draw:frame" && m_inParagraph) {
            // Only the outermost frame gives a picture line; frames inside it just raise the
            // depth, which text() checks.
            if (m_frames++ == 0)
                m_description.picture(pixels(attribute("svg:width")),
                                      pixels(attribute("svg:height")));
        }
    }

    void end() override
    {
        const QStringView name = m_xml.qualifiedName();
        if (name == u"style:style" || name == u"style:default-style")
            m_styleName.clear();
        else if (name == u"text:list-style")
            m_listStyleName.clear();
        else if (name == u"text:list")
            m_lists.pop_back();
        else if (name == u"text:list-item" || name == u"text:list-header")
            m_listItems.pop_back();
        else if (name == u"table:table") {
            const OpenTable table = m_tables.back();
            m_tables.pop_back();
            // The line was written as "table 0x0" at the start and gets its real size here.
            m_description.setTableSize(table.line, table.row + 1, table.columns);
        } else if (name == u"table:table-cell" || name == u"table:covered-table-cell")
            m_cells.pop_back();
        else if (name == u"text:p" || name == u"text:h") {
            m_inParagraph = false;
            m_spans.clear();
        } else if (name == u"text:span")
            m_spans.pop_back();
        else if (name == u"text:a") {
            m_links.pop_back();
            m_spans.pop_back();
        } else if (name == u"draw:frame" && m_frames > 0)
            --m_frames;
    }

    // Goes down to the root of the parent chain and lays each style over its parent on the way
    // back. An unknown or empty name ends the chain with no properties.
    Properties textProperties(const QString &styleName) const
    {
        const auto style = m_styles.constFind(styleName);
        if (style == m_styles.cend())
            return {};
        return over(textProperties(style->parent), style->text);
    }

    // The nearest style that states the key wins. Nothing is returned only if no style in the
    // chain has it, so the caller picks the default.
    std::optional<QString> paragraphProperty(const QString &styleName, const QString &key) const
    {
        for (auto style = m_styles.constFind(styleName); style != m_styles.cend();
             style = m_styles.constFind(style->parent)) {
            if (style->paragraph.contains(key))
                return style->paragraph.value(key);
        }
        return std::nullopt;
    }

    QString listStyleOf(const QString &styleName) const
    {
        for (auto style = m_styles.constFind(styleName); style != m_styles.cend();
             style = m_styles.constFind(style->parent)) {
            if (!style->listStyle.isEmpty())
                return style->listStyle;
        }
        return {};
    }

    void paragraphStart(const QString &styleName)
    {
        m_inParagraph = true;
        // Replaces the whole stack: the paragraph style's text properties become the bottom entry,
        // on which spans and characters rely.
        m_spans = {textProperties(styleName)};
        // Modes such as "rl-tb" begin with "rl"; any other mode, or none, counts as left to right.
        const QString mode = paragraphProperty(styleName, "style:writing-mode").value_or("lr-tb");
        const bool rightToLeft = mode.startsWith("rl");
        const QString align = paragraphProperty(styleName, "fo:text-align").value_or("start");
        QString list;
        // Only the innermost item or header decides, so a header inside an item has no list.
        if (!m_listItems.empty() && m_listItems.back()) {
            QString listStyle = m_lists.empty() ? QString() : m_lists.back();
            if (listStyle.isEmpty())
                listStyle = listStyleOf(styleName);
            // Levels count from 0 in the description but from 1 in ODF, hence level + 1 for the
            // lookup. A paragraph in a list within a list has level 1 and reads level 2 of the
            // style, giving for example "circle 1".
            const int level = int(m_lists.size()) - 1;
            list = m_listLevels.value(listStyle).value(level + 1, "other") + ' '
                   + QString::number(level);
        }
        // One entry per open cell, outermost first: cell 2,0 of a table inside cell 0,1 gives "0,1
        // 2,0".
        QStringList cells(m_cells.begin(), m_cells.end());
        m_description.paragraph(rightToLeft,
                                logicalAlignment(align, rightToLeft),
                                list,
                                cells.join(u' '),
                                paragraphDetails(styleName));
    }

    QString cellDetails(const QString &styleName) const
    {
        if (!m_cellDetails)
            return {};
        // Reads the cell's own style only, without its parents. The words and their order are
        // those of the function of the same name for rtf::TableCell.
        const Properties cell = m_styles.value(styleName).cell;
        QString details;
        const QString fill = cell.value("fo:background-color", "transparent");
        if (fill != "transparent")
            details += " fill=" + fill.toLower();
        const QString alignment = cell.value("style:vertical-align", "top");
        if (alignment != "top" && alignment != "automatic")
            details += " valign=" + alignment;
        return details;
    }

    QStringList paragraphDetails(const QString &styleName) const
    {
        QStringList details;
        const auto length = [&](const char *name, const char *key) {
            // Rounded before the test for zero, so a length under half a point adds no word.
            // "0.5in" gives 36.
            const long shown = std::lround(points(paragraphProperty(styleName, key).value_or("0")));
            if (shown != 0)
                details << QString("%1=%2").arg(name).arg(shown);
        };
        length("indent-start", "fo:margin-left");
        length("indent-end", "fo:margin-right");
        length("first-line", "fo:text-indent");
        length("before", "fo:margin-top");
        length("after", "fo:margin-bottom");
        // With no line height stated, the default of 100% leads on to the least height; a
        // percentage other than 100 or an exact height comes before it. At most one "line=" word
        // is added.
        const QString height = paragraphProperty(styleName, "fo:line-height").value_or("100%");
        const QString least
            = paragraphProperty(styleName, "style:line-height-at-least").value_or("");
        if (height.endsWith(u'%') && height != "100%")
            details << "line=" + height;
        else if (!height.endsWith(u'%') && height != "normal")
            details << "line=exactly-" + wholePoints(points(height));
        else if (!least.isEmpty() && points(least) != 0)
            details << "line=at-least-" + wholePoints(points(least));
        // Takes the tabs of the nearest style that has a tab-stops element, even an empty one, and
        // stops: tabs replace the parent's and do not add to them.
        for (auto style = m_styles.constFind(styleName); style != m_styles.cend();
             style = m_styles.constFind(style->parent)) {
            if (style->tabs) {
                details << *style->tabs;
                break;
            }
        }
        return details;
    }

    void characters(QStringView text)
    {
        // Needs an open paragraph, since m_spans is empty outside one; text() and the branches of
        // start() that call this check m_inParagraph first.
        const Properties &properties = m_spans.back();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is kept together, since the test for East Asian characters needs
            // the whole code point and both halves must get one format.
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QStringView character = text.sliced(i, length);
            i += length - 1;
            // LibreOffice keeps the font, size, weight and posture of right-to-left ("complex")
            // and East Asian characters apart.
            const char *script = isRightToLeft(character[0])                     ? "-complex"
                                 : rtf::isEastAsian(character.toUcs4().value(0)) ? "-asian"
                                                                                 : "";
            // Picks the property for the character's script: the weight is "fo:font-weight" for a
            // Latin letter but "style:font-weight-complex" for a Hebrew one. Both names are passed
            // because the Western ones often have another prefix.
            const auto value = [&](const char *western, const char *other) {
                return properties.value(*script ? QLatin1String(other) + QLatin1String(script)
                                                : QLatin1String(western));
            };
            ShownFormat format;
            format.bold = value("fo:font-weight", "style:font-weight") == "bold";
            format.italic = value("fo:font-style", "style:font-style") == "italic";
            const QString underline = properties.value("style:text-underline-style", "none");
            format.underline = underline != "none";
            const QString strike = properties.value("style:text-line-through-style", "none");
            format.strike = strike != "none";
            // The value is a position and an optional size, such as "super 58%" or "33% 58%"; only
            // the first word counts. A positive percentage is raised, a negative one lowered, and
            // "0%" neither.
            const QString position = properties.value("style:text-position").section(u' ', 0, 0);
            if (position == "super"
                || (position.endsWith(u'%') && position.chopped(1).toDouble() > 0))
                format.vertical = "super";
            else if (position == "sub"
                     || (position.endsWith(u'%') && position.chopped(1).toDouble() < 0))
                format.vertical = "sub";
            const QString face = value("style:font-name", "style:font-name");
            // Styles refer to a font by the name of its font-face element, which can differ from
            // the family. A name without such an element is shown as it is.
            format.font = m_fonts.value(face, face);
            format.size = points(value("fo:font-size", "style:font-size"));
            const QString color = properties.value("fo:color");
            if (!color.isEmpty())
                format.color = color.toLower();
            const QString background = properties.value("fo:background-color", "transparent");
            if (background != "transparent")
                format.background = background.toLower();
            if (!m_links.empty())
                format.link = m_links.back();
            if (m_characterDetails)
                format.details = characterDetails(properties);
            // Sent one character at a time, because the format can change with the script inside
            // one span; Description joins equal neighbours again.
            m_description.text(character, format.described());
        }
    }

    static QStringList characterDetails(const Properties &properties)
    {
        QStringList details;
        if (properties.value("fo:font-variant") == "small-caps")
            details << "small-caps";
        else if (properties.value("fo:text-transform") == "uppercase")
            details << "caps";
        if (properties.value("text:display") == "none")
            details << "hidden";
        const QString underline = properties.value("style:text-underline-style", "none");
        if (underline != "none") {
            // The suffixes go on in the order type, width, mode, which underlineName follows: a
            // single line under words only is "solid-words".
            QString kind = underline;
            if (properties.value("style:text-underline-type") == "double")
                kind += "-double";
            if (properties.value("style:text-underline-width") == "bold")
                kind += "-bold";
            if (properties.value("style:text-underline-mode") == "skip-white-space")
                kind += "-words";
            details << "underline=" + kind;
            // "font-color" means that the line has the colour of the text, which counts as no
            // colour of its own.
            const QString color = properties.value("style:text-underline-color", "font-color");
            if (color != "font-color")
                details << "underline-color=" + color.toLower();
        }
        const QString spacing = properties.value("fo:letter-spacing", "normal");
        // In points with one decimal, as on the RTF side: "0.0417in" is 4.0032 pixels or 3.0024
        // points and gives "spacing=3".
        if (spacing != "normal" && pixels(spacing) != 0)
            details << "spacing="
                           + QString::number(std::round(pixels(spacing) * 72 / 96 * 10) / 10);
        const QString scale = properties.value("style:text-scale", "100%");
        if (scale != "100%")
            details << "scale=" + scale.chopped(1);
        if (properties.contains("fo:language"))
            details << "language=" + properties.value("fo:language") + '-'
                           + properties.value("fo:country");
        if (properties.contains("style:language-asian"))
            details << "language-asian=" + properties.value("style:language-asian") + '-'
                           + properties.value("style:country-asian");
        return details;
    }

    QHash<QString, QString> m_fonts;
    QHash<QString, OdfStyle> m_styles;
    // Empty outside a style element. The test for this keeps properties that stand elsewhere, such
    // as those of a list level, from landing in a style.
    QString m_styleName;
    // List style name, then the level counted from 1, then the name of the bullet or number
    // format.
    QHash<QString, QHash<int, QString>> m_listLevels;
    QString m_listStyleName;
    std::vector<QString> m_lists;
    std::vector<bool> m_listItems;
    std::vector<OpenTable> m_tables;
    std::vector<QString> m_cells;
    // Holds the paragraph's own format at the bottom and one complete set of properties for each
    // open span or link above it.
    std::vector<Properties> m_spans;
    std::vector<QString> m_links;
    bool m_inParagraph = false;
    int m_frames = 0;
    bool m_characterDetails = false;
    bool m_cellDetails = false;
};

// --- AbiWord's own format ---------------------------------------------------------------------

// "key:value; key:value" as AbiWord writes properties.
Properties abiWordProperties(const QString &text)
{
    Properties properties;
    for (const QString &pair : text.split(u';', Qt::SkipEmptyParts)) {
        // Splits at the first colon only, so a value may contain colons. A piece without a colon,
        // or with nothing before it, is skipped; a repeated key keeps its last value.
        const qsizetype colon = pair.indexOf(u':');
        if (colon > 0)
            properties.insert(pair.left(colon).trimmed(), pair.mid(colon + 1).trimmed());
    }
    return properties;
}

// Here elements are matched by local name, and properties come packed in one "props" attribute. A
// character's format is built from layers: the defaults, the Normal style, the paragraph's style,
// its own props and then each open "c" element.
class AbiWordReading : public XmlReading
{
public:
    using XmlReading::XmlReading;

private:
    struct OpenTable
    {
        qsizetype line = 0;
        int rows = 0;
        int columns = 0;
    };

    void text(QStringView text) override
    {
        if (m_inParagraph)
            characters(text);
    }

    void start() override
    {
        const QStringView name = m_xml.name();
        if (name == u"s") {
            m_styles.insert(attribute("name"), abiWordProperties(attribute("props")));
        } else if (name == u"table") {
            m_tables.push_back({m_description.tableStart(0, 0)});
        } else if (name == u"cell" && !m_tables.empty()) {
            OpenTable &table = m_tables.back();
            const Properties cell = abiWordProperties(attribute("props"));
            table.rows = std::max(table.rows, cell.value("bot-attach").toInt());
            table.columns = std::max(table.columns, cell.value("right-attach").toInt());
            m_cells.push_back(cell.value("top-attach") + ',' + cell.value("left-attach"));
        } else if (name == u"p") {
            paragraphStart();
        } else if (name == u"c") {
            m_spans.push_back(over(m_spans.back(), abiWordProperties(attribute("props"))));
        } else if (name == u"a") {
            // Unlike in ODF, a link has no format of its own here, so only its address is pushed
            // and popped.
            m_links.push_back(attribute("xlink:href"));
        } else if (name == u"field") {
            // The label of a list item is the field and the tab that follows it.
            m_afterListLabel = attribute("type") == "list_label";
        } else if (name == u"br" && m_inParagraph) {
            characters(QString(QChar::LineSeparator));
        } else if (name == u"image" && m_inParagraph) {
            const Properties image = abiWordProperties(attribute("props"));
            m_description.picture(pixels(image.value("width")), pixels(image.value("height")));
        }
    }

    void end() override
    {
        const QStringView name = m_xml.name();
        if (name == u"table") {
            const OpenTable table = m_tables.back();
            m_tables.pop_back();
            m_description.setTableSize(table.line, table.rows, table.columns);
            // Tells Description that the next paragraph follows a table, so that the options for
            // that case take effect.
            m_description.tableEnd();
        } else if (name == u"cell" && !m_cells.empty()) {
            m_cells.pop_back();
        } else if (name == u"p") {
            m_inParagraph = false;
        } else if (name == u"c") {
            m_spans.pop_back();
        } else if (name == u"a") {
            m_links.pop_back();
        }
    }

    void paragraphStart()
    {
        m_inParagraph = true;
        // A label whose tab never came must not take a tab from this paragraph.
        m_afterListLabel = false;
        // AbiWord's Normal style where the document has none of its own.
        Properties properties = {{"font-family", "Times New Roman"}, {"font-size", "12pt"}};
        // Normal is laid under each paragraph, also one with another style, and the paragraph's
        // own props come last so that they win.
        properties = over(properties, m_styles.value("Normal"));
        const QString style = attribute("style");
        if (!style.isEmpty())
            properties = over(properties, m_styles.value(style));
        properties = over(properties, abiWordProperties(attribute("props")));
        m_spans = {properties};
        const bool rightToLeft = properties.value("dom-dir") == "rtl";
        QString list;
        // A missing id and "0" both mean that the paragraph is in no list.
        if (!attribute("listid").isEmpty() && attribute("listid") != "0") {
            static const QHash<QString, QString> styles = {{"Bullet List", "disc"},
                                                           {"Square List", "square"},
                                                           {"Numbered List", "decimal"},
                                                           {"Lower Case List", "lower-alpha"},
                                                           {"Upper Case List", "upper-alpha"},
                                                           {"Lower Roman List", "lower-roman"},
                                                           {"Upper Roman List", "upper-roman"}};
            // A list style outside the table keeps AbiWord's own name, so a mismatch shows which
            // one it was.
            list = styles.value(properties.value("list-style"), properties.value("list-style"))
                   + ' ' + QString::number(attribute("level").toInt());
        }
        QStringList cells(m_cells.begin(), m_cells.end());
        m_description.paragraph(
            rightToLeft,
            logicalAlignment(properties.value("text-align", "left"), rightToLeft),
            list,
            cells.join(u' '),
            paragraphDetails(properties, !list.isEmpty()));
    }

    // A list item's indents, which AbiWord states for each item, are its list level's.
    static QStringList paragraphDetails(const Properties &properties, bool listItem)
    {
        QStringList details;
        const auto length = [&](const char *name, const char *key) {
            const long shown = std::lround(points(properties.value(key, "0")));
            if (shown != 0)
                details << QString("%1=%2").arg(name).arg(shown);
        };
        if (!listItem) {
            length("indent-start", "margin-left");
            length("indent-end", "margin-right");
            length("first-line", "text-indent");
        }
        length("before", "margin-top");
        length("after", "margin-bottom");
        // "1.5" a multiple of a single line, "14pt" exactly, "14pt+" at least.
        const QString height = properties.value("line-height", "1.0");
        // The plus sign must be tested before the unit: "14pt+" gives "line=at-least-14" and
        // "14pt" gives "line=exactly-14". A plain number is a multiple, so "1.5" gives "line=150%"
        // and "1.0" nothing.
        if (height.endsWith(u'+'))
            details << "line=at-least-" + wholePoints(points(height.chopped(1)));
        else if (height.endsWith(u't'))
            details << "line=exactly-" + wholePoints(points(height));
        else if (std::lround(height.toDouble() * 100) != 100)
            details << "line=" + QString::number(std::lround(height.toDouble() * 100)) + '%';
        static const QHash<QChar, QString> kinds
            = {{u'L', "left"}, {u'R', "right"}, {u'C', "center"}, {u'D', "char"}, {u'B', "bar"}};
        // Indexed by the digit after the kind. A digit outside 0 to 3 shows no leader.
        static const char *const leaders[] = {"", ".", "-", "_"};
        // "1.000000in/R1": the position, the kind and the leader.
        for (const QString &tab : properties.value("tabstops").split(u',', Qt::SkipEmptyParts)) {
            // For "1.000000in/R1" this is "R1", which gives kind R and leader 1, so
            // "tab=72,right,.". Without a slash it is empty, and the tab is a left one without a
            // leader.
            const QString stop = tab.section(u'/', 1);
            const int leader = stop.mid(1).toInt();
            details << QString("tab=%1,%2,%3")
                           .arg(wholePoints(points(tab.section(u'/', 0, 0).trimmed())),
                                kinds.value(stop.isEmpty() ? QChar() : stop.front(), "left"),
                                leader >= 0 && leader < 4 ? leaders[leader] : "");
        }
        return details;
    }

    void characters(QStringView text)
    {
        // Only a tab right at the start of the first text after the label is dropped. If nothing
        // else is left, Description ignores the empty piece, and the paragraph still waits for its
        // first character.
        if (m_afterListLabel && text.startsWith(u'\t'))
            text = text.sliced(1);
        m_afterListLabel = false;
        const Properties &properties = m_spans.back();
        ShownFormat format;
        format.bold = properties.value("font-weight") == "bold";
        format.italic = properties.value("font-style") == "italic";
        // One value can name several lines, such as "underline line-through", so each is searched
        // for.
        const QString decoration = properties.value("text-decoration");
        format.underline = decoration.contains("underline");
        format.strike = decoration.contains("line-through");
        const QString position = properties.value("text-position");
        format.vertical = position == "superscript" ? "super"
                          : position == "subscript" ? "sub"
                                                    : "";
        format.font = properties.value("font-family");
        format.size = points(properties.value("font-size"));
        const QString color = properties.value("color");
        if (!color.isEmpty())
            format.color = '#' + color.toLower();
        const QString background = properties.value("bgcolor", "transparent");
        if (background != "transparent")
            format.background = '#' + background.toLower();
        if (!m_links.empty())
            format.link = m_links.back();
        m_description.text(text, format.described());
    }

    QHash<QString, Properties> m_styles;
    std::vector<OpenTable> m_tables;
    std::vector<QString> m_cells;
    std::vector<Properties> m_spans;
    std::vector<QString> m_links;
    bool m_inParagraph = false;
    bool m_afterListLabel = false;
};

} // namespace

// Walks the text once. Paragraph ends and table marks are characters in it; each of them ends a
// paragraph, and the marks also open and close tables and cells. Tables are met through nextTable,
// which relies on text.tables being in the order of their starts.
QStringList describedReading(const rtf::RichText &text, const ReadingOptions &options)
{
    Description description(options);
    // Each cell where the table's grid places it, as other readers place merged cells.
    struct OpenTable
    {
        rtf::TableGrid grid;
        // Points into text.tables, which stays unchanged during the walk. `cell` indexes both this
        // table's cells and those of the grid.
        const rtf::Table *table = nullptr;
        size_t cell = 0;
        int row = 0;
        int column = 0;
    };
    std::vector<OpenTable> tables;
    size_t nextTable = 0;
    size_t paragraph = 0;
    const auto paragraphStart = [&](qsizetype position) {
        // With fewer paragraph entries than paragraphs in the text, the rest get the default
        // format.
        const rtf::Paragraph shown
            = paragraph < text.paragraphs.size() ? text.paragraphs[paragraph] : rtf::Paragraph();
        // Finds the paragraph's end, because a direction taken from the text needs all of it
        // before its first character is described.
        qsizetype end = position;
        while (end < text.text.size() && !rtf::isParagraphEnd(text.text[end]))
            ++end;
        const bool rightToLeft
            = shown.direction == rtf::ParagraphDirection::RightToLeft
              || (shown.direction == rtf::ParagraphDirection::FromText
                  && QStringView(text.text).sliced(position, end - position).isRightToLeft());
        // The file states the alignment against its own direction, as \ql and \qr do.
        static const char *const sides[] = {"left", "right", "center", "justify"};
        const rtf::ParagraphAlignment stated = rtf::mirroredAlignment(
            shown.alignment, shown.direction == rtf::ParagraphDirection::RightToLeft);
        // The direction has been dealt with by mirroredAlignment, so the side is named as in a
        // left-to-right paragraph: "left" is "start". Only a stated right-to-left direction is
        // mirrored, not one found from the text.
        const QString alignment = logicalAlignment(sides[int(stated)], false);
        QString list;
        // A negative index, or one past the lists, means no list.
        if (shown.list >= 0 && size_t(shown.list) < text.lists.size()) {
            const rtf::List &item = text.lists[size_t(shown.list)];
            list = listStyleName(item.style) + ' ' + QString::number(item.level);
        }
        QStringList cells;
        for (const OpenTable &table : tables) {
            cells << QString("%1,%2").arg(table.row).arg(table.column);
            if (options.cellDetails && table.cell < table.table->cells.size())
                cells.back() += cellDetails(table.table->cells[table.cell]);
        }
        // The empty paragraph before a table that starts the document or a cell is the table's
        // own start, which a file does not write as a paragraph.
        const bool tableStart
            = end == position && end < text.text.size() && nextTable < text.tables.size()
              && text.tables[nextTable].start == end
              && (position == 0 || text.text[position - 1] == QChar(rtf::cellStartMark))
              && shown == rtf::Paragraph();
        // A paragraph left out here still counts in `paragraph`, so later ones keep their formats.
        // One with formatting of its own is not left out, because it must equal a default
        // Paragraph.
        if (!tableStart)
            description.paragraph(
                rightToLeft, alignment, list, cells.join(u' '), paragraphDetails(shown.format));
    };

    // The first paragraph has no mark in front of it. Each later one is started by the mark that
    // ends the one before, so text that ends in such a mark gets one more, empty paragraph.
    paragraphStart(0);
    qsizetype position = 0;
    for (const rtf::TextRun &run : text.runs) {
        const rtf::CharacterFormat &format = text.formats[size_t(run.format)];
        ShownFormat shown;
        shown.bold = format.bold;
        shown.italic = format.italic;
        shown.underline = format.underline != rtf::Underline::None;
        shown.strike = format.strike;
        shown.vertical = format.vertical == rtf::VerticalPosition::Superscript ? "super"
                         : format.vertical == rtf::VerticalPosition::Subscript ? "sub"
                                                                               : "";
        // An empty name means the document's default font, which is put in here because the other
        // readers show the font they resolved.
        shown.font = format.font.name.isEmpty() ? text.defaultFont.name : format.font.name;
        shown.size = format.pointSize;
        shown.color = colorName(format.color.value_or(qRgb(0, 0, 0)));
        if (format.background)
            shown.background = colorName(*format.background);
        shown.link = format.link;
        if (options.characterDetails)
            shown.details = characterDetails(format);
        const QString described = shown.described();
        // Cuts off a run that claims more characters than the text has.
        const qsizetype end = std::min(position + run.length, text.text.size());
        for (; position < end; ++position) {
            const QChar c = text.text[position];
            if (c == QChar(rtf::imageMark)) {
                if (format.image >= 0 && size_t(format.image) < text.images.size()) {
                    const rtf::Image &image = text.images[size_t(format.image)];
                    // A pixel at 96 dpi is 1440 / 96 = 15 twips, so 600 twips give 40 pixels.
                    description.picture(image.widthTwips / 15.0, image.heightTwips / 15.0);
                }
                continue;
            }
            if (!rtf::isParagraphEnd(c)) {
                // Sent one UTF-16 unit at a time. Description copies it, and the halves of a
                // surrogate pair in one run come together again, as they have the same format.
                description.text(QStringView(&c, 1), described);
                continue;
            }
            if (c == QChar(rtf::tableEndMark)) {
                // Popped before the next paragraph starts, so that the paragraph after the table
                // is placed in the outer cell or in none.
                if (!tables.empty())
                    tables.pop_back();
                description.tableEnd();
            } else if (c == QChar(rtf::cellStartMark)) {
                // The same mark starts a table and each further cell. It opens a table only where
                // the next one in the list starts; elsewhere it moves the innermost open table to
                // its next cell. A new table begins at cell 0, row 0 and column 0.
                if (nextTable < text.tables.size() && text.tables[nextTable].start == position) {
                    const rtf::TableGrid grid = rtf::tableGrid(text.tables[nextTable++]);
                    description.tableStart(grid.rows, grid.columns);
                    tables.push_back({grid, &text.tables[nextTable - 1]});
                } else if (!tables.empty()) {
                    OpenTable &open = tables.back();
                    // Row and column come from the grid and are not counted, as merged cells leave
                    // gaps. Past the last grid cell the old place is kept.
                    if (++open.cell < open.grid.cells.size()) {
                        open.row = open.grid.cells[open.cell].row;
                        open.column = open.grid.cells[open.cell].column;
                    }
                }
            }
            ++paragraph;
            // `position` still stands on the mark, so the new paragraph begins one character
            // later. The table stack has to be up to date by now, since the lambda reads the open
            // cells from it.
            paragraphStart(position + 1);
        }
    }
    return description.lines();
}

QStringList describedFlatOdt(const QByteArray &fodt, const ReadingOptions &options)
{
    return FlatOdtReading(fodt, options).read();
}

QStringList describedAbiWord(const QByteArray &abw, const ReadingOptions &options)
{
    return AbiWordReading(abw, options).read();
}

// These switch off distinctions in the wording of the lines, so our reading has to be described
// with the same options before it is compared with AbiWord's. The detail options keep their
// defaults, and a test can still set them on the result.
ReadingOptions abiWordOptions()
{
    ReadingOptions options;
    options.rightToLeftSides = false;
    options.emptyParagraphAfterTable = false;
    options.tableParagraphStartingWithLink = false;
    options.tabLeaders = false;
    return options;
}

} // namespace testsupport
