/*
 * Compares what LibreOffice makes of the paragraph formatting in an RTF fixture before and after
 * the control has loaded and saved it. Both files are converted to flat ODF, and one pass over the
 * XML first collects the paragraph styles, then turns each outermost paragraph of the body into a
 * line of text. The two lists must agree in length and order as well as in content. A paragraph is
 * resolved as soon as it ends, which works because flat ODF puts its styles ahead of the body.
 */
#include "platform/control/rich_text_box.h"
#include "support/oracle_conversion.h"
#include "support/test_support.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>
#include <optional>

namespace {

// A paragraph style of a flat ODF document: its parent's properties under its own.
struct OdfStyle
{
    // Empty when the style names no parent, which ends the walk up the chain.
    QString parent;
    QHash<QString, QString> properties; // paragraph-properties attributes, by qualified name
    std::optional<QStringList> tabs;    // each stop described; std::nullopt: the parent's
};

// A length as twips, to the nearest: LibreOffice writes inches to four places.
QString twips(const QString &length)
{
    // A value that does not match, such as a percentage or a word, is returned unchanged, so
    // callers need not check for a length first.
    static const QRegularExpression pattern("^(-?[0-9.]+)(in|cm|mm|pt)$");
    const QRegularExpressionMatch match = pattern.match(length);
    if (!match.hasMatch())
        return length;
    const QString unit = match.captured(2);
    // An inch has 1440 twips and a point 20. Four decimal places are fine enough to recover a
    // whole twip: 709 twips are written as 0.4924in, and 0.4924 × 1440 = 709.06 rounds back to
    // 709.
    const double perUnit = unit == "in"   ? 1440
                           : unit == "cm" ? 1440 / 2.54
                           : unit == "mm" ? 144 / 2.54
                                          : 20;
    return QString::number(std::lround(match.captured(1).toDouble() * perUnit));
}

// A stop at 2in of type char, aligned on a full stop and with a dotted leader, gives "2880 char.
// leader .". Without a type attribute just the space stays behind the position.
QString tabDescribed(const QXmlStreamAttributes &attributes)
{
    QString tab = twips(attributes.value("style:position").toString());
    tab += ' ' + attributes.value("style:type").toString();
    if (attributes.value("style:type") == u"char")
        tab += attributes.value("style:char").toString();
    const QStringView leader = attributes.value("style:leader-style");
    if (!leader.isEmpty() && leader != u"none")
        tab += " leader " + attributes.value("style:leader-text").toString();
    return tab;
}

// The facts of paragraph formatting that LibreOffice found, one line for each paragraph of the
// flat ODF document it wrote, by its first words: indents, spacing, line height, tab stops, page
// breaks, keeping, widows and orphans, justification. Lengths of 0 and defaults are left out.
QStringList paragraphFacts(const QByteArray &fodt)
{
    static const QStringList lengths = {"fo:margin-left",
                                        "fo:margin-right",
                                        "fo:text-indent",
                                        "fo:margin-top",
                                        "fo:margin-bottom",
                                        "style:line-height-at-least"};
    static const QStringList others = {"fo:line-height",
                                       "fo:break-before",
                                       "fo:keep-together",
                                       "fo:keep-with-next",
                                       "fo:widows",
                                       "fo:orphans",
                                       "fo:text-align"};
    QHash<QString, OdfStyle> styles;
    OdfStyle defaults;
    QStringList facts;
    QXmlStreamReader xml(fodt);
    // Both pointers reach into styles or defaults, and adding an entry to a QHash may move the
    // others. They are therefore used only inside the element that set them, where no style is
    // added, and are cleared at its end tag.
    OdfStyle *style = nullptr;
    QStringList *tabs = nullptr;
    bool inBody = false;
    bool inPicture = false; // a picture's data, which is no text
    int paragraphDepth = 0;
    QString paragraphStyle;
    QString text;
    // Lays the styles over the document's defaults from the furthest ancestor down to the named
    // style, so the nearest value wins. Tab stops are replaced as a whole list, not merged stop by
    // stop.
    const auto resolved = [&](const QString &name) {
        QHash<QString, QString> properties = defaults.properties;
        QStringList stops = defaults.tabs.value_or(QStringList());
        QStringList chain;
        // The walk ends at an empty or unknown name, and at one already in the chain, so parents
        // that form a circle cannot loop for ever. Asking contains() first also keeps styles[at]
        // from adding an entry.
        for (QString at = name; !at.isEmpty() && styles.contains(at) && !chain.contains(at);
             at = styles[at].parent)
            chain.prepend(at);
        for (const QString &at : chain) {
            const OdfStyle &link = styles[at];
            for (auto it = link.properties.cbegin(); it != link.properties.cend(); ++it)
                properties.insert(it.key(), it.value());
            if (link.tabs)
                stops = *link.tabs;
        }
        QStringList words;
        for (const QString &key : lengths + others) {
            QString value = properties.value(key);
            if (lengths.contains(key) || (key == "fo:line-height" && !value.endsWith('%')))
                value = twips(value);
            // This runs after the conversion, so "0in" has already become "0". A plain value adds
            // no word, which makes an attribute written with its default equal to one left out. Of
            // the alignments just justify is compared.
            const bool plain = value.isEmpty() || value == "0" || value == "normal"
                               || value == "auto" || value == "100%"
                               || (key == "fo:text-align" && value != "justify");
            // The namespace prefix is cut off: fo:margin-left at 0.5in gives "margin-left=720".
            if (!plain)
                words << key.section(u':', 1) + '=' + value;
        }
        if (!stops.isEmpty())
            words << "tabs=" + stops.join(u',');
        return words.join(u' ');
    };
    // A parse error also makes atEnd() true, so broken XML yields the facts gathered up to that
    // point.
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.qualifiedName();
        if (xml.isStartElement()) {
            if (name == u"style:default-style"
                && xml.attributes().value("style:family") == u"paragraph") {
                style = &defaults;
            } else if (name == u"style:style") {
                // A style of another family clears the pointer, so that paragraph properties
                // inside it are not taken for those of a paragraph style.
                style = xml.attributes().value("style:family") == u"paragraph"
                            ? &styles[xml.attributes().value("style:name").toString()]
                            : nullptr;
                if (style)
                    style->parent = xml.attributes().value("style:parent-style-name").toString();
            } else if (name == u"style:paragraph-properties" && style) {
                for (const QXmlStreamAttribute &attribute : xml.attributes())
                    style->properties.insert(attribute.qualifiedName().toString(),
                                             attribute.value().toString());
            } else if (name == u"style:tab-stops" && style) {
                // The empty list is set before a stop is read, so an element without stops takes
                // the parent's away instead of inheriting them.
                style->tabs = QStringList();
                tabs = &*style->tabs;
            } else if (name == u"style:tab-stop" && tabs) {
                tabs->append(tabDescribed(xml.attributes()));
            } else if (name == u"office:binary-data") {
                inPicture = true;
            } else if (name == u"office:text") {
                inBody = true;
            } else if (inBody && (name == u"text:p" || name == u"text:h")) {
                // Paragraphs can nest, as when a text frame is anchored in one. The outermost sets
                // the style and starts the text; the text of inner ones is added to it, and the
                // whole gives one line.
                if (paragraphDepth++ == 0) {
                    paragraphStyle = xml.attributes().value("text:style-name").toString();
                    text.clear();
                }
            }
        } else if (xml.isCharacters() && !xml.isWhitespace() && paragraphDepth > 0 && !inPicture) {
            text += xml.text();
        } else if (xml.isEndElement()) {
            if (name == u"office:binary-data") {
                inPicture = false;
            } else if (name == u"style:tab-stops") {
                tabs = nullptr;
            } else if (name == u"style:style" || name == u"style:default-style") {
                style = nullptr;
            } else if (inBody && (name == u"text:p" || name == u"text:h")
                       && --paragraphDepth == 0) {
                // The text is just a label, cut to 16 characters; paragraphs that begin alike are
                // told apart by their place in the list. Passing both arguments in one call keeps
                // a "%2" in the paragraph's own text from being replaced.
                facts << QString("“%1” %2").arg(text.simplified().left(16),
                                                resolved(paragraphStyle));
            }
        }
    }
    return facts;
}

// On failure the single line returned holds the path. As the original and the saved file have
// different paths, two failed conversions cannot compare as equal.
QStringList facts(const QString &program, const QString &rtf)
{
    const QString converted = testsupport::convertedByOracle(program, rtf, "fodt");
    QFile file(converted);
    if (converted.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {"LibreOffice did not read " + rtf};
    return paragraphFacts(file.readAll());
}

} // namespace

class ParagraphFormatOracleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void saveAsKeepsWhatLibreOfficeFinds_data()
    {
        QTest::addColumn<QString>("fixture");
        // The fixture's name becomes the row's name, which the expected failure below is matched
        // against.
        for (const QString &fixture : testsupport::rtfFixtures())
            QTest::newRow(qPrintable(fixture))
                << QStringLiteral(OSTREL_TEST_FIXTURES "/rtf/") + fixture;
    }

    // LibreOffice finds in our Save As of a file every paragraph's indents, spacing, line
    // height, tab stops, page breaks, keeping and justification that it finds in the file.
    void saveAsKeepsWhatLibreOfficeFinds()
    {
        QFETCH(QString, fixture);
        FIND_ORACLE(soffice, "soffice");
        QTemporaryDir directory;
        const QString original = directory.filePath("original.rtf");
        QVERIFY(QFile::copy(fixture, original));
        platform::RichTextBox box;
        QVERIFY(box.LoadFile(original, platform::FileFormat::RichText));
        const QString saved = directory.filePath("saved.rtf");
        QVERIFY(box.SaveFile(saved, platform::FileFormat::RichText));
        // This applies to the next check and just to the row of that name, so it must stay ahead
        // of the comparison. Should that row begin to pass, Qt Test reports an unexpected pass as
        // a failure.
        QEXPECT_FAIL("pandoc/structure.rtf",
                     "LibreOffice drops a tab stop that comes after the paragraph's first text "
                     "(\\bullet\\tx360\\tab), which Word keeps, and so do we",
                     Abort);
        QCOMPARE(facts(soffice, saved), facts(soffice, original));
    }
};

QTEST_MAIN(ParagraphFormatOracleTest)
#include "paragraph_format_oracle_test.moc"
