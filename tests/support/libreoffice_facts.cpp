/*
 * Turns a flat ODF document into lines of text, one for each layout fact, in a single forward pass
 * over the XML. read() hands each section to a handler, and the handlers all move the same stream
 * reader and add to the same list. Styles are collected in a table that the page and body handlers
 * look names up in, so they must come earlier in the XML, as ODF orders them. In the body, a stack
 * of open elements gathers text until each end tag, where the facts of the element's style are
 * joined to the start of that text.
 */
#include "support/libreoffice_facts.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

namespace testsupport {

namespace {

// The properties that carry a document's layout; LibreOffice states many others of its own
// (writing modes, grids, justification of single words) whatever the file said.
const QSet<QString> &keptProperties()
{
    // The set is built on the first call and then shared. Names are compared with their prefix as
    // the file writes it, and a property not listed here is dropped without notice, so a new kind
    // of fact starts with an entry here.
    static const QSet<QString> names = {// paragraphs
                                        "fo:margin-left",
                                        "fo:margin-right",
                                        "fo:text-indent",
                                        "fo:margin-top",
                                        "fo:margin-bottom",
                                        "fo:line-height",
                                        "style:line-height-at-least",
                                        "style:line-spacing",
                                        "fo:text-align",
                                        "fo:break-before",
                                        "fo:break-after",
                                        "fo:keep-together",
                                        "fo:keep-with-next",
                                        // characters
                                        "fo:font-variant",
                                        "fo:text-transform",
                                        "style:text-underline-style",
                                        "style:text-underline-type",
                                        "style:text-underline-color",
                                        "fo:letter-spacing",
                                        "style:text-scale",
                                        "style:text-position",
                                        "fo:color",
                                        "fo:font-weight",
                                        "fo:font-style",
                                        "fo:background-color",
                                        "style:text-line-through-style",
                                        "fo:font-size",
                                        "text:display",
                                        // table cells and rows
                                        "fo:border",
                                        "fo:border-left",
                                        "fo:border-right",
                                        "fo:border-top",
                                        "fo:border-bottom",
                                        "fo:padding",
                                        "fo:padding-left",
                                        "fo:padding-right",
                                        "fo:padding-top",
                                        "fo:padding-bottom",
                                        "style:vertical-align",
                                        "style:min-row-height",
                                        "style:row-height",
                                        "table:align",
                                        // the page
                                        "fo:page-width",
                                        "fo:page-height",
                                        "style:print-orientation"};
    return names;
}

// What a value says that the file may not: the start of the line is where text goes anyway.
bool saysNothing(const QString &name, const QString &value)
{
    // LibreOffice states no indent as a zero where a list or outline gave it one to override.
    const bool indent
        = name == "fo:margin-left" || name == "fo:margin-right" || name == "fo:text-indent";
    // Values are compared as exact strings: a margin of "0in" is dropped, while "0.1in" is kept.
    // Likewise "start" gives no alignment fact but "center" does.
    return (indent && (value == "0in" || value == "0cm"))
           || (name == "fo:text-align" && (value == "start" || value == "left"))
           || (name == "style:text-underline-style" && value == "none")
           || (name == "fo:keep-together" && value == "auto")
           || (name == "style:text-underline-color" && value == "font-color");
}

// What readStyle() keeps of a style or page layout until the body or a master page refers to it by
// name.
struct Style
{
    // Decides how factsOf() reports the style: a named one by its name alone, an automatic one by
    // its facts and its parent's name.
    bool named = false; // in the document's styles, not made for one paragraph or run
    QString parent;     // a paragraph style's named parent
    QStringList facts;  // "name=value"
};

// An element of the body being read, with the text it holds so far.
struct OpenElement
{
    // Qualified name, such as "text:p"; factsOf() picks the kind of fact by it.
    QString element;
    // The internal style name, which is the key into m_styles, or empty when the element states
    // none.
    QString style;
    // Includes the text of children that have already closed.
    QString text;
    // Facts stated on the element itself, such as spans and outline level, rather than by its
    // style.
    QStringList facts;
};

// Text with no element open, such as the white space between top-level paragraphs, is dropped.
void appendText(std::vector<OpenElement> &open, const QString &text)
{
    if (!open.empty())
        open.back().text += text;
}

// Serves one document and one call of read(), since the stream only moves forward and the tables
// fill up as it goes. Each handler starts on the start tag of its element and leaves the stream on
// the matching end tag.
class FactReader
{
public:
    explicit FactReader(const QByteArray &fodt)
        : m_xml(fodt)
    {}

    QStringList read()
    {
        // atEnd() also turns true on an XML error, so a broken document gives the facts found up
        // to that point.
        while (!m_xml.atEnd()) {
            if (m_xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // This is a view into the reader's buffer, valid only until the stream moves. The
            // chain below stops at the first match, so no comparison happens after a handler has
            // moved it.
            const QStringView name = m_xml.qualifiedName();
            if (name == u"office:styles" || name == u"office:automatic-styles")
                m_inNamedStyles = name == u"office:styles";
            else if (name == u"office:meta")
                readMeta();
            else if (name == u"style:style" || name == u"style:page-layout")
                readStyle();
            else if (name == u"style:master-page")
                readMasterPage();
            else if (name == u"office:text")
                readBody();
        }
        return m_facts;
    }

private:
    // Gives lines such as "info dc:title=Report", skipping metadata that the program writing the
    // file would fill in for itself, such as dates.
    void readMeta()
    {
        while (m_xml.readNextStartElement()) {
            // Copied, because readElementText() moves the stream on.
            const QString name = m_xml.qualifiedName().toString();
            const QString value = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (name == "dc:title" || name == "dc:subject" || name == "meta:initial-creator"
                || name == "dc:description" || name == "meta:keyword")
                m_facts << QString("info %1=%2").arg(name, value.simplified());
        }
    }

    // Reads one style with everything nested in it and files its kept properties under its
    // internal name. A later style of the same name replaces the earlier one.
    void readStyle()
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        const QString name = attributes.value("style:name").toString();
        const QString shown = attributes.value("style:display-name").toString();
        // ODF encodes characters such as spaces in internal names: "Heading_20_1" is shown as
        // "Heading 1". A style without a display name is shown by its internal one.
        m_shownNames.insert(name, shown.isEmpty() ? name : shown);
        Style style;
        style.named = m_inNamedStyles;
        style.parent = attributes.value("style:parent-style-name").toString();
        // Counts the elements still open, the style itself being the first; the loop ends when its
        // own end tag brings this to 0.
        int depth = 1;
        while (depth > 0 && !m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                --depth;
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            ++depth;
            const QStringView element = m_xml.qualifiedName();
            // A page layout's header and footer spacing is no fact of the page.
            if (element == u"style:header-style" || element == u"style:footer-style") {
                m_xml.skipCurrentElement();
                // skipCurrentElement() has already consumed the end tag, so the level added above
                // must be taken off by hand.
                --depth;
                continue;
            }
            if (element == u"style:tab-stop") {
                const QXmlStreamAttributes tab = m_xml.attributes();
                // A stop at 2in, of type right with a dot leader, gives "tab=2in right .";
                // simplified() removes the gaps that absent attributes leave.
                style.facts << QString("tab=%1 %2 %3")
                                   .arg(tab.value("style:position"),
                                        tab.value("style:type"),
                                        tab.value("style:leader-text"))
                                   .simplified();
                // The depth stays raised here, since the tab stop's own end tag is still to come
                // and lowers it.
                continue;
            }
            for (const QXmlStreamAttribute &attribute : m_xml.attributes()) {
                const QString property = attribute.qualifiedName().toString();
                const QString value = attribute.value().toString();
                if (keptProperties().contains(property) && !saysNothing(property, value))
                    style.facts << property + '=' + value;
            }
        }
        m_styles.insert(name, style);
    }

    void readMasterPage()
    {
        const QString layout = m_xml.attributes().value("style:page-layout-name").toString();
        // Only the first master page that names a layout gives page facts; later ones add just
        // their header and footer text.
        if (m_pageLayout.isEmpty()) {
            m_pageLayout = layout;
            for (const QString &fact : m_styles.value(layout).facts)
                m_facts << "page " + fact;
        }
        while (m_xml.readNextStartElement()) {
            // Cuts off the six characters of "style:".
            const QString part = m_xml.qualifiedName().toString().mid(6); // "header", "footer-left"
            const QString text = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!text.simplified().isEmpty())
                m_facts << QString("%1 «%2»").arg(part, text.simplified());
        }
    }

    // The body, element by element: paragraphs and spans give their facts at their ends, when
    // their text is known.
    void readBody()
    {
        // Innermost element last. office:text is not on it, because read() has already consumed
        // that start tag.
        std::vector<OpenElement> open;
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const QString element = m_xml.qualifiedName().toString();
                const QXmlStreamAttributes attributes = m_xml.attributes();
                // readNote() consumes the whole note, which keeps its text out of the paragraph it
                // is anchored in. Otherwise the note would become part of the text that names the
                // paragraph's facts.
                if (element == "text:note") {
                    readNote(attributes.value("text:note-class").toString());
                    continue;
                }
                if (element == "text:s") {
                    // ODF writes runs of spaces as one element with a count; a missing count reads
                    // as 0 and is raised to the single space it means.
                    appendText(open, QString(qMax(1, attributes.value("text:c").toInt()), u' '));
                    m_xml.skipCurrentElement();
                    continue;
                }
                if (element == "text:tab") {
                    appendText(open, "\t");
                    m_xml.skipCurrentElement();
                    continue;
                }
                if (element == "text:line-break") {
                    appendText(open, "\n");
                    m_xml.skipCurrentElement();
                    continue;
                }
                // Table elements name their style in another attribute than paragraphs and spans
                // do.
                OpenElement entry{element,
                                  attributes
                                      .value(element.startsWith("table:") ? "table:style-name"
                                                                          : "text:style-name")
                                      .toString(),
                                  {},
                                  {}};
                if (element == "text:h")
                    entry.facts << "outline-level="
                                       + attributes.value("text:outline-level").toString();
                // A span of 1 is what every plain cell has, so only larger ones count, as
                // "number-columns-spanned=2".
                for (const char *span :
                     {"table:number-columns-spanned", "table:number-rows-spanned"}) {
                    if (attributes.value(span).toInt() > 1)
                        entry.facts
                            << QString(span).mid(6) + u'=' + attributes.value(span).toString();
                }
                open.push_back(entry);
            } else if (token == QXmlStreamReader::Characters) {
                appendText(open, m_xml.text().toString());
            } else if (token == QXmlStreamReader::EndElement && !open.empty()) {
                const OpenElement closed = open.back();
                open.pop_back();
                if (closed.element == "office:text")
                    return;
                factsOf(closed);
                // Handing the text up lets a row or table be named by what its cells hold. It also
                // means that inner elements give their facts before the outer ones.
                if (!open.empty())
                    open.back().text += closed.text;
            } else if (token == QXmlStreamReader::EndElement) {
                return;
            }
        }
    }

    // Gives one line such as "footnote «See page 3»", using the note's body and leaving out its
    // citation mark, whose number may differ between files.
    void readNote(const QString &noteClass)
    {
        QString body;
        while (m_xml.readNextStartElement()) {
            if (m_xml.qualifiedName() == u"text:note-body")
                body = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                m_xml.skipCurrentElement();
        }
        m_facts << QString("%1 «%2»").arg(noteClass, body.simplified());
    }

    void factsOf(const OpenElement &closed)
    {
        // Elements not listed, such as lists, give no facts, though their text still passes to the
        // element around them.
        static const QHash<QString, QString> kinds = {{"text:p", "paragraph"},
                                                      {"text:h", "paragraph"},
                                                      {"text:span", "text"},
                                                      {"table:table-cell", "cell"},
                                                      {"table:table-row", "row"},
                                                      {"table:table", "table"}};
        const QString kind = kinds.value(closed.element);
        if (kind.isEmpty())
            return;
        QStringList facts = closed.facts;
        const auto style = m_styles.constFind(closed.style);
        const auto shown = [this](const QString &name) {
            return m_shownNames.value(name, name);
        };
        // Automatic names such as "P1" are made up for each file, so the style's contents are
        // reported instead. With centred text and the parent "Heading_20_1" this gives
        // "fo:text-align=center" and "style=Heading 1". Named styles, and names not found in the
        // table, are reported by name only; "Standard" is left out as the default.
        if (style != m_styles.cend() && !style->named) {
            facts += style->facts;
            if (!style->parent.isEmpty() && style->parent != "Standard")
                facts << "style=" + shown(style->parent);
        } else if (!closed.style.isEmpty() && closed.style != "Standard") {
            facts << "style=" + shown(closed.style);
        }
        // White space is evened out and the text cut to 40 characters, so two elements that begin
        // alike share a key.
        const QString key = closed.text.simplified().left(40);
        for (const QString &fact : facts)
            m_facts << QString("%1 «%2»: %3").arg(kind, key, fact);
    }

    // Shared by all handlers; whatever one of them leaves unread, the next one gets.
    QXmlStreamReader m_xml;
    // Keyed by internal name, with page layouts and text styles in the same table.
    QHash<QString, Style> m_styles;
    QHash<QString, QString> m_shownNames;
    // Empty until a master page has given the page facts.
    QString m_pageLayout;
    // Set on entering office:styles and cleared on entering office:automatic-styles; readStyle()
    // copies it into each style.
    bool m_inNamedStyles = false;
    QStringList m_facts;
};

} // namespace

QStringList libreOfficeLayoutFacts(const QByteArray &fodt)
{
    return FactReader(fodt).read();
}

} // namespace testsupport
