#include "platform/control/rich_text_box.h"
#include "rtf/document_styles.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"
#include "support/oracle_conversion.h"
#include "support/oracle_reading.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>

using rtf::RichText;

namespace {

QByteArray withStyles(const QByteArray &styles, const QByteArray &body)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Liberation Serif;}}"
           "{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet"
           + styles + "}\n" + body + "}";
}

// The style's name, or "" where there is none.
QString styleName(const RichText &text, int style)
{
    return style >= 0 && size_t(style) < text.stylesAndInfo.styles.size()
               ? text.stylesAndInfo.styles[size_t(style)].name
               : QString();
}

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(OSTREL_TEST_FIXTURES "/rtf/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

RichText throughDocument(const QByteArray &rtf)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    rtf::insertRtf(cursor, rtf);
    return rtf::richTextOf(document);
}

// LibreOffice's flat ODT of the RTF, written as name.rtf in the folder; what went wrong where it
// has none.
QByteArray libreOfficeReading(const QString &soffice,
                              const QTemporaryDir &directory,
                              const QString &name,
                              const QByteArray &rtf)
{
    QFile file(directory.filePath(name + ".rtf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        return "not written";
    file.close();
    QFile converted(testsupport::convertedByOracle(soffice, file.fileName(), "fodt"));
    if (!converted.open(QIODevice::ReadOnly))
        return "not converted";
    return converted.readAll();
}

// What LibreOffice finds of styles and properties in a flat ODT text document: the document's
// properties, and each paragraph's style and outline level and each styled span.
QStringList styleFacts(const QByteArray &fodt)
{
    QHash<QString, QString> parents; // automatic style → the style it is based on
    QHash<QString, QString> displayNames;
    QStringList facts;
    QStringList properties;
    QXmlStreamReader xml(fodt);
    const auto named = [&](const QString &style) {
        const QString parent = parents.value(style, style);
        return displayNames.value(parent, QString(parent).replace("_20_", " "));
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString element = xml.qualifiedName().toString();
        if (element == "style:style") {
            const QString name = attributes.value("style:name").toString();
            if (attributes.hasAttribute("style:parent-style-name")
                && QRegularExpression("^[PT][0-9]+$").match(name).hasMatch())
                parents.insert(name, attributes.value("style:parent-style-name").toString());
            if (attributes.hasAttribute("style:display-name"))
                displayNames.insert(name, attributes.value("style:display-name").toString());
        } else if (element == "text:p" || element == "text:h") {
            QString fact = "paragraph " + named(attributes.value("text:style-name").toString());
            if (element == "text:h")
                fact += " level " + attributes.value("text:outline-level").toString();
            facts << fact;
        } else if (element == "text:span") {
            const QString style = attributes.value("text:style-name").toString();
            if (!parents.contains(style) && !style.startsWith('T'))
                facts << "span " + named(style) + " “"
                             + xml.readElementText(QXmlStreamReader::IncludeChildElements) + "”";
        } else if (element.startsWith("dc:") || element.startsWith("meta:")) {
            if (element == "meta:document-statistic" || element == "meta:generator"
                || element == "meta:user-defined")
                continue;
            properties << element + " " + xml.readElementText();
        }
    }
    // LibreOffice writes the properties in an order of its own choosing.
    properties.sort();
    return properties + facts;
}

} // namespace

class StylesAndInfoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stylesGiveTheirProperties_data();
    void stylesGiveTheirProperties();
    void infoAndLanguagesAreRead();
    void writtenBackStably_data();
    void writtenBackStably();
    void paragraphsKeepTheirStylesThroughASave_data();
    void paragraphsKeepTheirStylesThroughASave();
    void documentKeepsStylesAndUndoTakesThemBack();
    void replacedTextTakesTheStylesAndPropertiesAway();
    void pastedHtmlHeadingIsWrittenWithAHeadingStyle();
    void libreOfficeFindsTheStylesAndPropertiesAgain_data();
    void libreOfficeFindsTheStylesAndPropertiesAgain();
    void libreOfficeShowsPastedHeadingsAsHeadings();
    void abiWordGivesTheCharacterStyleToItsRunAlone();
    void headersAndNotesTakeTheirStyles();
    void styleKeepsItsList();
    void tableStyleKeepsItsProperties();
};

void StylesAndInfoTest::stylesGiveTheirProperties_data()
{
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("paragraphStyle");
    QTest::addColumn<int>("headingLevel");
    QTest::addColumn<bool>("centered");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("characterStyle");
    QTest::addColumn<bool>("italic");

    QTest::newRow("\\s1 gives its bold, centring and outline level")
        << QByteArray("{\\s1\\qc\\b\\outlinelevel0 Title;}") << QByteArray("\\pard\\s1 x\\par")
        << "Title" << 1 << true << true << "" << false;
    QTest::newRow("\"heading 2\" is a heading by its name")
        << QByteArray("{\\s2 heading 2;}") << QByteArray("\\pard\\s2 x\\par") << "heading 2" << 2
        << false << false << "" << false;
    QTest::newRow("the paragraph's own words win over its style's")
        << QByteArray("{\\s1\\qc\\b\\outlinelevel0 Title;}")
        << QByteArray("\\pard\\s1\\ql\\outlinelevel9\\b0 x\\par") << "Title" << 0 << false << false
        << "" << false;
    QTest::newRow("a style that names its base first adds to it")
        << QByteArray("{\\s1\\qc Base;}{\\s2\\sbasedon1\\b Child;}")
        << QByteArray("\\pard\\s2 x\\par") << "Child" << 0 << true << true << "" << false;
    QTest::newRow("a style that lists its words before its base is complete")
        << QByteArray("{\\s1\\qc Base;}{\\s2\\b\\sbasedon1 Child;}")
        << QByteArray("\\pard\\s2 x\\par") << "Child" << 0 << false << true << "" << false;
    QTest::newRow("{\\cs10 x} gives the run its style's italic")
        << QByteArray("{\\*\\cs10\\additive\\i Emphasis;}") << QByteArray("\\pard{\\cs10 x}\\par")
        << "" << 0 << false << false << "Emphasis" << true;
    QTest::newRow("\\plain ends the character style")
        << QByteArray("{\\*\\cs10\\i Emphasis;}") << QByteArray("\\pard{\\cs10\\plain x}\\par")
        << "" << 0 << false << false << "" << false;
    QTest::newRow("a style named after the paragraph's own words only names it")
        << QByteArray("{\\s1\\qc\\b\\outlinelevel0 Title;}") << QByteArray("\\pard\\ql\\s1 x\\par")
        << "Title" << 0 << false << false << "" << false;
    QTest::newRow("a character style named after the run's own words only names it")
        << QByteArray("{\\*\\cs10\\i Emphasis;}") << QByteArray("\\pard{\\b\\cs10 x}\\par") << ""
        << 0 << false << true << "Emphasis" << false;
    QTest::newRow("an unknown style gives nothing")
        << QByteArray("{\\s1\\b Title;}") << QByteArray("\\pard\\s7 x\\par") << "" << 0 << false
        << false << "" << false;
}

void StylesAndInfoTest::stylesGiveTheirProperties()
{
    QFETCH(QByteArray, styles);
    QFETCH(QByteArray, body);
    const RichText text = rtf::readRtf(withStyles(styles, body));
    QCOMPARE(text.text, "x");
    const rtf::Paragraph &paragraph = text.paragraphs.front();
    const rtf::CharacterFormat &format = text.formats[size_t(text.runs.front().format)];
    QTEST(styleName(text, paragraph.style), "paragraphStyle");
    QTEST(paragraph.headingLevel, "headingLevel");
    QTEST(paragraph.alignment == rtf::ParagraphAlignment::Center, "centered");
    QTEST(format.bold, "bold");
    QTEST(styleName(text, format.style), "characterStyle");
    QTEST(format.italic, "italic");
}

void StylesAndInfoTest::infoAndLanguagesAreRead()
{
    const RichText text = rtf::readRtf(
        "{\\rtf1\\ansi\\deff0\\deflang2057\\deflangfe2052\\adeflang1025{\\fonttbl{\\f0 A;}}"
        "{\\info{\\title Caf\\'e9 notes}{\\author Ada}{\\operator Bob}{\\*\\company Acme}"
        "{\\creatim\\yr2024\\mo3\\dy5\\hr9\\min30}{\\version3}{\\edmins12}{\\nofpages4}}x}");
    const rtf::DocumentInfo &info = text.stylesAndInfo.info;
    QCOMPARE(info.title, QString::fromUtf8("Café notes"));
    QCOMPARE(info.author, "Ada");
    QCOMPARE(info.operatorName, "Bob");
    QCOMPARE(info.company, "Acme");
    QCOMPARE(info.created, (rtf::DocumentTime{2024, 3, 5, 9, 30, 0}));
    QCOMPARE(info.version, 3);
    QCOMPARE(info.editingMinutes, 12);
    QCOMPARE(text.stylesAndInfo.languages.language, 2057);
    QCOMPARE(text.stylesAndInfo.languages.eastAsian, 2052);
    QCOMPARE(text.stylesAndInfo.languages.rightToLeft, 1025);
    QCOMPARE(text.text, "x");
}

void StylesAndInfoTest::writtenBackStably_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("LibreOffice's headings, styles and properties")
        << fixture("libreoffice/styles-and-properties.rtf");
    QTest::newRow("Word's manner") << fixture("hand-written/styles-and-info-in-word-manner.rtf");
    QTest::newRow("a character style over a bold paragraph style, the run not bold")
        << withStyles("{\\s1\\b Strong;}{\\*\\cs5\\i Emphasis;}",
                      "\\pard\\s1 a{\\b0\\cs5\\i b}\\par\\pard c\\par");
    QTest::newRow("a paragraph of a centred heading style, itself left and no heading")
        << withStyles("{\\s1\\qc\\outlinelevel0 heading 1;}",
                      "\\pard\\s1\\ql\\outlinelevel9 x\\par");
    QTest::newRow("a run with a bold character style, the run not bold")
        << withStyles("{\\*\\cs5\\b\\i Strong;}", "\\pard{\\cs5\\b0\\i0 a}{\\cs5 b}\\par");
}

// Read, written, read through a document and written again: the same model and bytes.
void StylesAndInfoTest::writtenBackStably()
{
    QFETCH(QByteArray, rtf);
    QVERIFY(!rtf.isEmpty());
    const RichText read = throughDocument(rtf);
    const QByteArray first = rtf::writeRtf(read);
    const RichText again = throughDocument(first);
    QCOMPARE(again.stylesAndInfo, read.stylesAndInfo);
    QCOMPARE(again.paragraphs, read.paragraphs);
    QCOMPARE(again.formats, read.formats);
    QCOMPARE(rtf::writeRtf(again), first);
}

void StylesAndInfoTest::paragraphsKeepTheirStylesThroughASave_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // Readers keep style numbers up to 32767: the added "heading 2" must not take the next.
    QTest::newRow("a heading without a style beside a style of the highest number")
        << withStyles("{\\s32767 Last;}", "\\pard\\s32767 a\\par\\pard\\outlinelevel1 b\\par");
    QTest::newRow("a table style of the number a paragraph names")
        << withStyles("{\\*\\ts0 Grid;}", "\\pard\\s0 a\\par");
    QTest::newRow("two styles of one name, the first a heading")
        << withStyles("{\\outlinelevel0 ;}{\\s1 ;}", "\\pard\\outlinelevel0 a\\par");
    QTest::newRow("two headings of one name, the second the paragraph's level")
        << withStyles("{\\s1\\outlinelevel1 heading 2;}{\\s2\\outlinelevel0 heading 2;}",
                      "\\pard\\outlinelevel0 a\\par\\pard\\s2 b\\par");
}

// Read, written and read again through a document: each paragraph has the style it had.
void StylesAndInfoTest::paragraphsKeepTheirStylesThroughASave()
{
    QFETCH(QByteArray, rtf);
    const RichText read = throughDocument(rtf);
    const RichText again = throughDocument(rtf::writeRtf(read));
    QCOMPARE(again.paragraphs, read.paragraphs);
}

void StylesAndInfoTest::documentKeepsStylesAndUndoTakesThemBack()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    rtf::insertRtf(cursor,
                   withStyles("{\\s1\\b heading 1;}", "{\\info{\\title First}}\\s1 a\\par"));
    QCOMPARE(rtf::stylesAndInfoOf(document).info.title, "First");
    QCOMPARE(document.begin().blockFormat().headingLevel(), 1);
    // The file's default font is the document's, whatever font the document shows by default.
    QVERIFY(document.defaultFont().family() != "Liberation Serif");
    QCOMPARE(rtf::richTextOf(document).defaultFont.name, "Liberation Serif");

    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    rtf::insertRtf(cursor, withStyles("", "{\\info{\\title Second}}b\\par"));
    cursor.endEditBlock();
    QCOMPARE(rtf::stylesAndInfoOf(document).info.title, "Second");
    QVERIFY(rtf::stylesAndInfoOf(document).styles.empty());

    document.undo();
    QCOMPARE(document.toPlainText(), "a");
    QCOMPARE(rtf::stylesAndInfoOf(document).info.title, "First");
    QCOMPARE(rtf::richTextOf(document).stylesAndInfo.styles.size(), size_t(1));
}

// New Document (the control's Text set) and a plain-text file opened over unsaved changes leave no
// title or style of the document before; Undo brings them back.
void StylesAndInfoTest::replacedTextTakesTheStylesAndPropertiesAway()
{
    QTemporaryDir directory;
    const QString plain = directory.filePath("plain.txt");
    QFile file(plain);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("plain") == 5);
    file.close();
    platform::RichTextBox box;
    const QString rtf = withStyles("{\\s1\\b heading 1;}", "{\\info{\\title First}}\\s1 a\\par");
    for (const bool newDocument : {true, false}) {
        box.setTextRTF(rtf);
        QCOMPARE(rtf::stylesAndInfoOf(*box.document()).info.title, "First");
        if (newDocument)
            box.setText(QString());
        else
            QVERIFY(box.LoadFile(plain, platform::FileFormat::RichText));
        QCOMPARE(rtf::stylesAndInfoOf(*box.document()), rtf::StylesAndInfo());
        QVERIFY(rtf::richTextOf(*box.document()).stylesAndInfo.styles.empty());
        box.document()->undo();
        QCOMPARE(rtf::stylesAndInfoOf(*box.document()).info.title, "First");
    }
}

void StylesAndInfoTest::pastedHtmlHeadingIsWrittenWithAHeadingStyle()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertFragment(QTextDocumentFragment::fromHtml("<h2>Outlook</h2><p>Text</p>"));
    const RichText text = rtf::richTextOf(document);
    QCOMPARE(text.paragraphs.front().headingLevel, 2);
    QCOMPARE(styleName(text, text.paragraphs.front().style), "heading 2");
    QCOMPARE(text.paragraphs.back().style, -1);
    const QByteArray written = rtf::writeRtf(text);
    QVERIFY2(written.contains("{\\s1 heading 2;}"), written.constData());
    // With the spacing Qt's import gives a heading.
    QVERIFY2(written.contains("\\pard\\ql\\sb240\\sa180\\outlinelevel1\\s1\\plain"),
             written.constData());
}

void StylesAndInfoTest::libreOfficeFindsTheStylesAndPropertiesAgain_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("facts");
    QTest::newRow("LibreOffice's headings, styles and properties")
        << "libreoffice/styles-and-properties.rtf"
        << QStringList({"dc:date 2024-04-06T14:45:00",
                        "dc:description Draft for the board",
                        "dc:subject Sales in the north",
                        "dc:title Quarterly report",
                        "meta:creation-date 2024-03-05T09:30:00",
                        "meta:initial-creator Charles Babbage",
                        "meta:keyword north",
                        "meta:keyword sales",
                        "meta:print-date 2024-04-07T08:15:00",
                        "paragraph Heading 1 level 1",
                        "paragraph Text body",
                        QString::fromUtf8("span Key term “north”"),
                        "paragraph Heading 2 level 2",
                        "paragraph Boxed note",
                        "paragraph Standard"});
    QTest::newRow("Word's manner: Normal without \\s0, bases named after the words")
        << "hand-written/styles-and-info-in-word-manner.rtf"
        << QStringList({"dc:date 2023-05-02T17:40:00",
                        "dc:description First draft",
                        "dc:subject Birds in spring",
                        "dc:title Field notes",
                        "meta:creation-date 2023-05-01T08:05:00",
                        "meta:editing-cycles 2",
                        "meta:editing-duration PT14S",
                        "meta:initial-creator Grace Hopper",
                        "meta:keyword birds",
                        "meta:keyword spring",
                        "meta:print-date 2023-05-03T09:00:00",
                        "paragraph Heading 1 level 1",
                        "paragraph Standard",
                        QString::fromUtf8("span Key Word “robins”"),
                        QString::fromUtf8("span Key Word “wrens”"),
                        "paragraph Heading 2 level 2",
                        "paragraph Field Note",
                        "paragraph Heading 1 level 1",
                        "paragraph Field Note"});
}

// LibreOffice's reading of our Save As of a file finds every style and property it found in the
// file, and shows its paragraphs and runs alike.
void StylesAndInfoTest::libreOfficeFindsTheStylesAndPropertiesAgain()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, facts);
    FIND_ORACLE(soffice, "soffice");
    QTemporaryDir directory;
    const QByteArray original = ::fixture(fixture);
    QVERIFY(!original.isEmpty());
    const QByteArray found = libreOfficeReading(soffice, directory, "original", original);
    const QByteArray ours
        = libreOfficeReading(soffice, directory, "ours", rtf::writeRtf(throughDocument(original)));
    QCOMPARE(styleFacts(found), facts);
    QCOMPARE(styleFacts(ours), facts);
    // LibreOffice keeps its headings in an outline list without numbers, which is no list here.
    const auto shown = [](const QByteArray &fodt) {
        return testsupport::describedFlatOdt(fodt).replaceInStrings(
            QRegularExpression(" list other [0-9]$"), "");
    };
    QCOMPARE(shown(ours), shown(found));
}

void StylesAndInfoTest::libreOfficeShowsPastedHeadingsAsHeadings()
{
    FIND_ORACLE(soffice, "soffice");
    QTemporaryDir directory;
    QTextDocument document;
    QTextCursor(&document).insertFragment(
        QTextDocumentFragment::fromHtml("<h1>Sales</h1><p>Text</p><h3>Outlook</h3>"));
    QFile file(directory.filePath("pasted.rtf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rtf::writeRtf(rtf::richTextOf(document)));
    file.close();
    QFile converted(testsupport::convertedByOracle(soffice, file.fileName(), "fodt"));
    QVERIFY(converted.open(QIODevice::ReadOnly));
    QCOMPARE(
        styleFacts(converted.readAll()),
        QStringList(
            {"paragraph Heading 1 level 1", "paragraph Standard", "paragraph Heading 3 level 3"}));
}

// AbiWord gives the text before a run's group the run's character style where the group names
// the style first.
void StylesAndInfoTest::abiWordGivesTheCharacterStyleToItsRunAlone()
{
    FIND_ORACLE(abiword, "abiword");
    QTemporaryDir directory;
    QFile file(directory.filePath("ours.rtf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rtf::writeRtf(throughDocument(fixture("libreoffice/styles-and-properties.rtf"))));
    file.close();
    QFile converted(testsupport::convertedByOracle(abiword, file.fileName(), "abw"));
    QVERIFY(converted.open(QIODevice::ReadOnly));
    QStringList styled;
    QXmlStreamReader xml(converted.readAll());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"c"
            || !xml.attributes().hasAttribute("style"))
            continue;
        const QString style = xml.attributes().value("style").toString();
        styled << style + " “" + xml.readElementText(QXmlStreamReader::IncludeChildElements) + "”";
    }
    QCOMPARE(styled, QStringList{QString::fromUtf8("Key term “north”")});
}

// A header's and a note's paragraphs and runs take their styles' properties, and the styles are
// written back with them, which LibreOffice finds again. LibreOffice gives a note's last
// paragraph its properties only at a \\par, which would add an empty paragraph after it: this
// note's last has none.
void StylesAndInfoTest::headersAndNotesTakeTheirStyles()
{
    const QByteArray original = withStyles(
        "{\\s1\\qc\\b Note Head;}{\\*\\cs10\\additive\\i Emphasis;}",
        "{\\header\\pard\\s1 top {\\cs10 mark}\\par}\\pard body{\\super\\chftn}{\\footnote"
        "\\pard\\plain\\s1{\\super\\chftn} said {\\cs10 this}\\par\\pard\\plain end}\\par");
    const auto styled = [](const RichText &document) {
        QStringList found;
        QList<const RichText *> parts;
        for (const rtf::Section &section : document.sections) {
            for (const rtf::HeaderFooter &part : section.headersFooters)
                parts << &part.text.text();
        }
        for (const rtf::Note &note : document.notes)
            parts << &note.text.text();
        for (const RichText *part : parts) {
            const rtf::Paragraph &paragraph = part->paragraphs.front();
            found << styleName(document, paragraph.style)
                         + (paragraph.alignment == rtf::ParagraphAlignment::Center ? " centred"
                                                                                   : "");
            for (const rtf::TextRun &run : part->runs) {
                const rtf::CharacterFormat &format = part->formats[size_t(run.format)];
                found << QString("%1%2%3").arg(styleName(document, format.style),
                                               format.bold ? " bold" : "",
                                               format.italic ? " italic" : "");
            }
        }
        return found;
    };
    const QStringList expected{"Note Head centred",
                               " bold",
                               "Emphasis bold italic",
                               "Note Head centred",
                               " bold",
                               "Emphasis bold italic",
                               ""};
    const RichText read = throughDocument(original);
    QCOMPARE(styled(read), expected);
    const QByteArray written = rtf::writeRtf(read);
    const RichText again = throughDocument(written);
    QCOMPARE(styled(again), expected);
    QCOMPARE(rtf::writeRtf(again), written);

    FIND_ORACLE(soffice, "soffice");
    QTemporaryDir directory;
    const QStringList facts
        = styleFacts(libreOfficeReading(soffice, directory, "original", original));
    QVERIFY2(facts.count("paragraph Note Head") == 2, qPrintable(facts.join("; ")));
    QCOMPARE(styleFacts(libreOfficeReading(soffice, directory, "ours", written)), facts);
}

// A style's list, which the list tables after the style sheet define: its paragraphs are items of
// it, and it is written back with the style, which LibreOffice shows as the style's list.
void StylesAndInfoTest::styleKeepsItsList()
{
    const QByteArray original = withStyles(
        "{\\s1\\li720\\ls1\\ilvl1 List Para;}",
        "{\\*\\listtable{\\list{\\listlevel\\levelnfc0}{\\listlevel\\levelnfc4}\\listid7}}"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
        "\\pard\\s1\\ls1\\ilvl1 one\\par\\pard\\s1\\ls1\\ilvl1 two\\par");
    const rtf::List expected{rtf::ListStyle::LowerAlpha, 1};
    const RichText read = throughDocument(original);
    QCOMPARE(read.stylesAndInfo.styles.at(0).list, expected);
    QCOMPARE(read.lists, std::vector<rtf::List>{expected});
    QCOMPARE(read.paragraphs.at(0).list, 0);
    QCOMPARE(read.paragraphs.at(1).list, 0);
    const QByteArray written = rtf::writeRtf(read);
    const RichText again = throughDocument(written);
    QCOMPARE(again.stylesAndInfo, read.stylesAndInfo);
    QCOMPARE(again.paragraphs, read.paragraphs);
    QCOMPARE(rtf::writeRtf(again), written);

    FIND_ORACLE(soffice, "soffice");
    QTemporaryDir directory;
    const QString fodt = QString::fromUtf8(libreOfficeReading(soffice, directory, "ours", written));
    QVERIFY2(QRegularExpression("style:display-name=\"List Para\"[^>]*style:list-style-name=")
                 .match(fodt)
                 .hasMatch(),
             "LibreOffice gives the style no list");
}

// A table style keeps what it gives rows, cells, paragraphs and characters, and is written back
// with it: LibreOffice, which shows a table style as a paragraph style, finds its paragraph and
// character properties again.
void StylesAndInfoTest::tableStyleKeepsItsProperties()
{
    const QByteArray original = withStyles(
        "{\\*\\ts11\\tsrowd\\trgaph108\\trleft-108\\tsvertalc\\tsbrdrt\\brdrdb\\brdrw10"
        "\\brdrcf1\\tscellpaddl50\\tscellpaddfl3\\tscbpat1\\tsshdng2500\\sa200\\sl276"
        "\\slmult1\\fs22\\b Grid Table;}",
        "\\pard x\\par");
    const RichText read = throughDocument(original);
    QCOMPARE(read.stylesAndInfo.styles.size(), size_t(1));
    const rtf::Style &style = read.stylesAndInfo.styles[0];
    QCOMPARE(style.kind, rtf::StyleKind::Table);
    QCOMPARE(style.row.gapTwips, 108);
    QCOMPARE(style.row.leftTwips, -108);
    QCOMPARE(style.cell.verticalAlignment, rtf::CellVerticalAlignment::Center);
    QCOMPARE(style.cell.borders[rtf::TopSide],
             (rtf::CellBorder{rtf::BorderStyle::Double, 10, qRgb(255, 0, 0)}));
    QCOMPARE(style.cell.paddingTwips[rtf::LeftSide], 50);
    QCOMPARE(style.cell.background, qRgb(255, 0, 0));
    QCOMPARE(style.cell.shading, 2500);
    QCOMPARE(style.paragraph.format.spaceAfter, 200);
    QCOMPARE(style.character.pointSize, 11.0);
    QVERIFY(style.character.bold);
    const QByteArray written = rtf::writeRtf(read);
    const RichText again = throughDocument(written);
    QCOMPARE(again.stylesAndInfo, read.stylesAndInfo);
    QCOMPARE(rtf::writeRtf(again), written);

    FIND_ORACLE(soffice, "soffice");
    QTemporaryDir directory;
    const QString fodt = QString::fromUtf8(libreOfficeReading(soffice, directory, "ours", written));
    const QRegularExpressionMatch shown
        = QRegularExpression("style:display-name=\"Grid Table\".*?</style:style>",
                             QRegularExpression::DotMatchesEverythingOption)
              .match(fodt);
    QVERIFY2(shown.hasMatch(), "LibreOffice shows no table style");
    for (const char *property : {"fo:margin-bottom=\"0.139in\"",
                                 "fo:line-height=\"115%\"",
                                 "fo:font-size=\"11pt\"",
                                 "fo:font-weight=\"bold\""})
        QVERIFY2(shown.captured().contains(property), property);
}

QTEST_MAIN(StylesAndInfoTest)

#include "styles_and_info_test.moc"
