// The document's own parts (page, sections, headers and footers, notes): read, kept in the text
// document through edits, and written back as LibreOffice reads them.

#include "rtf/document_parts_properties.h"
#include "rtf/rich_text.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"
#include "support/oracle_conversion.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>

using namespace rtf;

namespace {

// Follows a document's page, sections, headers, footers and notes from the reader into a
// QTextDocument, through edits there, and out through the writer. One LibreOffice file is the
// input of most tests; short RTF strings cover section breaks and notes in unusual places.
// throughDocument stands between reading and writing, so a part that the document cannot hold
// shows as a difference. In the last test LibreOffice converts both its own file and ours, and
// describedParts reduces the results to comparable lines. A fixture that cannot be opened ends the
// run through qFatal.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(OSTREL_TEST_FIXTURES "/rtf/") + name + ".rtf");
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// What the document holds of each part, in a line each: the pages (size and margins, in
// LibreOffice's measures), each with its header and footer text, and each note's kind, number
// and paragraphs, in document order.
QStringList describedParts(const QByteArray &fodt)
{
    // The stream is read in one pass, so page and note grow as their child elements come by and
    // join the lists at their end tags. Empty input gives an empty list.
    QXmlStreamReader xml(fodt);
    // Besides the finished layouts it holds the one being read, under "name" and "current": the
    // name comes with the start tag, the measures with a child element, and the end tag joins the
    // two.
    QHash<QString, QString> layouts; // page layout name: size and margins
    QStringList pages;
    QStringList notes;
    // Points at page or note while a header, footer or note body is open and is null otherwise, so
    // the body's own text is passed over.
    QString *collecting = nullptr;
    QString page;
    QString note;
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.qualifiedName();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (name == u"style:page-layout-properties") {
                QStringList measures;
                for (const char *property : {"page-width",
                                             "page-height",
                                             "margin-left",
                                             "margin-right",
                                             "margin-top",
                                             "margin-bottom"})
                    measures << attributes.value("fo:" + QString(property)).toString();
                layouts.insert(QStringLiteral("current"), measures.join(u' '));
            } else if (name == u"style:page-layout") {
                layouts.insert(QStringLiteral("name"), attributes.value("style:name").toString());
            } else if (name == u"style:master-page") {
                page = "page " + attributes.value("style:page-layout-name").toString();
            } else if (name == u"style:header" || name == u"style:footer") {
                // The six characters cut off are "style:", which leaves "header" or "footer".
                page += ' ' + name.sliced(6).toString() + " “";
                collecting = &page;
                depth = 0;
            } else if (name == u"text:note") {
                note = "note " + attributes.value("text:note-class").toString();
            } else if (name == u"text:note-body") {
                note += " “";
                collecting = &note;
                depth = 0;
            } else if (collecting && name == u"text:p") {
                // The slash goes before the second paragraph and later ones, so paragraphs a and b
                // give “a/b”. The count starts again at 0 with each header, footer or note body.
                if (depth++ > 0)
                    *collecting += u'/';
            } else if (name == u"text:note-citation") {
                // readElementText() reads on past the end tag, so the number does not reach the
                // branch for characters below.
                note += ' ' + xml.readElementText();
            }
        } else if (xml.isEndElement()) {
            if (name == u"style:page-layout")
                layouts.insert(layouts.value("name"), layouts.value("current"));
            if (name == u"style:header" || name == u"style:footer" || name == u"text:note-body") {
                *collecting += u'”';
                collecting = nullptr;
            }
            if (name == u"style:master-page")
                pages << page;
            if (name == u"text:note")
                notes << note;
        } else if (xml.isCharacters() && collecting) {
            *collecting += xml.text();
        }
    }
    // Each page with its layout's measures, which name it in no stable way.
    QStringList lines;
    // A line is "page", the layout's name and the rest, divided by spaces. Field 1, the name,
    // gives way to the measures stored under it.
    for (const QString &line : pages) {
        const QString layout = line.section(u' ', 1, 1);
        lines << "page " + layouts.value(layout) + line.section(u' ', 2).prepend(u' ');
    }
    // Sorted, so that the order in which the page styles are listed does not count. The notes keep
    // their order, where a swap has to show.
    lines.sort();
    return lines + notes;
}

// A conversion that fails gives empty bytes, and describedParts makes no lines of these.
QByteArray flatOdt(const QString &soffice, const QString &rtfPath)
{
    const QString converted = testsupport::convertedByOracle(soffice, rtfPath, "fodt");
    QFile file(converted);
    if (converted.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

RichText throughDocument(const RichText &text)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    insertRichText(cursor, text);
    return richTextOf(document);
}

// The characters of the first note mark.
QTextCursor firstMark(QTextDocument &document)
{
    // A fragment is a stretch of text in one character format, so a mark's characters come
    // together however many its number has. Going block by block also reaches the text in table
    // cells.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (noteOf(it.fragment().charFormat())) {
                QTextCursor cursor(&document);
                cursor.setPosition(it.fragment().position());
                // The anchor stays at the mark's start, so the selection is the mark alone and can
                // be copied or deleted as it is.
                cursor.setPosition(it.fragment().position() + it.fragment().length(),
                                   QTextCursor::KeepAnchor);
                return cursor;
            }
        }
    }
    return {};
}

} // namespace

// Qt Test calls the slots in this order, readsWhatItWrites once for each row that its _data slot
// adds. The tests make their own documents, so none relies on another having run.
class DocumentPartsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsThePartsOfLibreOfficesFile();
    void keepsThePartsThroughTheDocumentAndBack();
    void writesStableBytes();
    void readsWhatItWrites_data();
    void readsWhatItWrites();
    void aNoteGoesWithItsMark();
    void sectionsEndWhereTheirParagraphsDo();
    void undoOfALoadBringsThePageBack();
    void libreOfficeFindsThePartsInOurFile();
};

void DocumentPartsTest::readsThePartsOfLibreOfficesFile()
{
    const RichText text = readRtf(fixture("libreoffice/page-sections-notes"));
    QCOMPARE(plainText(text),
             "First page text with a note1 and another2 and an endnotei.\nLandscape section "
             "text.");
    // The measures are in twips, 1440 to the inch: the margin of 2160 is 1.5 inches, and the paper
    // is A4 upright.
    QCOMPARE(text.page.paperWidth, 11906);
    QCOMPARE(text.page.paperHeight, 16838);
    QCOMPARE(text.page.marginLeft, 2160);
    QCOMPARE(text.sections.size(), 2u);
    QCOMPARE(text.sections[0].marginLeft, 2160);
    QCOMPARE(text.sections[0].start, SectionStart::Continuous);
    // The landscape section has the two measures the other way round, while the document's own
    // page above stays upright.
    QCOMPARE(text.sections[1].pageWidth, 16838);
    QCOMPARE(text.sections[1].pageHeight, 11906);
    QCOMPARE(text.paragraphs.size(), 2u);
    // A paragraph names its section by index, counted from 0.
    QCOMPARE(text.paragraphs[1].section, 1);

    // Sizes are compared before elements are used: QCOMPARE returns on a difference, so the
    // indexes that follow stay in range.
    QCOMPARE(text.sections[0].headersFooters.size(), 2u);
    const HeaderFooter &header = text.sections[0].headersFooters[0];
    QCOMPARE(header.kind, HeaderFooterKind::Header);
    QCOMPARE(plainText(header.text.text()), "Report header bold");
    // A header has a rich text of its own, and the run's index counts in that text's formats, not
    // in those of the document.
    QVERIFY(header.text.text().formats[size_t(header.text.text().runs.back().format)].bold);
    QCOMPARE(text.sections[0].headersFooters[1].kind, HeaderFooterKind::Footer);
    QVERIFY(text.sections[1].headersFooters.empty());

    QCOMPARE(text.notes.size(), 3u);
    QCOMPARE(plainText(text.notes[0].text.text()), "First footnote with bold text.");
    QCOMPARE(plainText(text.notes[1].text.text()), "Second footnote.");
    QCOMPARE(text.notes[2].kind, NoteKind::Endnote);
    QCOMPARE(plainText(text.notes[2].text.text()), "The endnote.");
    // Each mark is its note's number, superscript, and stands for it.
    QStringList marks;
    // Runs hold a length but no start, so the start is the sum of the lengths before it. The sum
    // has to go on for runs that are no mark as well.
    qsizetype position = 0;
    for (const TextRun &run : text.runs) {
        const CharacterFormat &format = text.formats[size_t(run.format)];
        // note is an index into the notes and negative for ordinary text, so "i:2" ties the i that
        // is shown to the third note.
        if (format.note >= 0) {
            marks << text.text.mid(position, run.length) + ':' + QString::number(format.note);
            QCOMPARE(format.vertical, VerticalPosition::Superscript);
        }
        position += run.length;
    }
    QCOMPARE(marks, QStringList({"1:0", "2:1", "i:2"}));
}

void DocumentPartsTest::keepsThePartsThroughTheDocumentAndBack()
{
    const RichText read = readRtf(fixture("libreoffice/page-sections-notes"));
    const RichText kept = throughDocument(read);
    QCOMPARE(kept.page, read.page);
    QCOMPARE(kept.sections, read.sections);
    QCOMPARE(kept.notes, read.notes);
    QCOMPARE(kept.paragraphs.size(), read.paragraphs.size());
    QCOMPARE(kept.paragraphs[1].section, 1);
    // And what we write reads as the same.
    const RichText again = readRtf(writeRtf(kept));
    QCOMPARE(again.page, kept.page);
    QCOMPARE(again.sections, kept.sections);
    QCOMPARE(again.notes, kept.notes);
    QCOMPARE(plainText(again), plainText(kept));
}

void DocumentPartsTest::writesStableBytes()
{
    // The first output is the measure here, not LibreOffice's bytes. The third pass would catch
    // output that depends on more than its input, such as the order of a hash.
    const QByteArray first
        = writeRtf(throughDocument(readRtf(fixture("libreoffice/page-sections-notes"))));
    const QByteArray second = writeRtf(throughDocument(readRtf(first)));
    const QByteArray third = writeRtf(throughDocument(readRtf(second)));
    QCOMPARE(second, first);
    QCOMPARE(third, second);
}

void DocumentPartsTest::readsWhatItWrites_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // Counted after the way through a document. It is 0 for RTF without \\sect or a section
    // property: such a text lists no sections at all.
    QTest::addColumn<int>("sections");
    QTest::addColumn<int>("notes");
    // Nothing stands between the two \\sect, so the second has no paragraph to make a section of;
    // a and b make the two that are counted.
    QTest::newRow("two section breaks in a row start one section")
        << QByteArray("{\\rtf1 a\\par\\sect\\sect\\sectd\\lndscpsxn b\\par}") << 2 << 0;
    // No paragraph follows the \\sect, so the section described by \\sectd stays the sole one.
    QTest::newRow("a section break at the end starts none")
        << QByteArray("{\\rtf1\\sectd\\pgwsxn12240 a\\par\\sect}") << 1 << 0;
    QTest::newRow("a section that starts with a table starts after it")
        << QByteArray("{\\rtf1 a\\par\\sect\\sectd\\trowd\\cellx1000\\intbl b\\cell\\row\\pard "
                      "c\\par}")
        << 2 << 0;
    QTest::newRow("a section break in a table ends a section after it")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\intbl a\\sect b\\cell\\row\\pard c\\par}") << 2
        << 0;
    // Three \\sect give four sections, although the second of them stands between the cells of a
    // row.
    QTest::newRow("a section break before cells that make a table of what stands before")
        << QByteArray("{\\rtf1 a\\sect b\\cell\\sect c\\cell\\row\\pard d\\sect e}") << 4 << 0;
    QTest::newRow("a section after a table")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\intbl a\\cell\\row\\sect\\sectd\\cols2\\pard "
                      "c\\par}")
        << 2 << 0;
    // The header and \\titlepg belong to a section, so one is listed without \\sect or \\sectd.
    QTest::newRow("a header before any section, with a note of its own left out")
        << QByteArray("{\\rtf1{\\headerf H{\\footnote n}}\\titlepg a\\par}") << 1 << 0;
    QTest::newRow("notes in a table and in a link")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\intbl a{\\super\\chftn}{\\footnote\\pard x\\par "
                      "y}\\cell\\row\\pard{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt "
                      "b\\chftn{\\footnote\\ftnalt z}}}\\par}")
        << 0 << 2;
    // \\ftnalt makes the second note an endnote. A star parts the first mark from its note, and
    // both notes are still counted.
    QTest::newRow("a mark that no note follows, then a note")
        << QByteArray("{\\rtf1 \\chftn*{\\footnote x}\\chftn{\\footnote\\ftnalt y}}") << 0 << 2;
}

// As the round-trip fuzzer asks: what we write of a document reads as the same document.
void DocumentPartsTest::readsWhatItWrites()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, sections);
    QFETCH(int, notes);
    // Both sides go through a document, so a change that the document alone makes is in both and
    // does not count.
    const RichText first = throughDocument(readRtf(rtf));
    const RichText second = throughDocument(readRtf(writeRtf(first)));
    QCOMPARE(int(first.sections.size()), sections);
    QCOMPARE(int(first.notes.size()), notes);
    QCOMPARE(second.text, first.text);
    QCOMPARE(second.paragraphs, first.paragraphs);
    QCOMPARE(second.sections, first.sections);
    QCOMPARE(second.notes, first.notes);
    QCOMPARE(second.formats.size(), first.formats.size());
}

void DocumentPartsTest::aNoteGoesWithItsMark()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    insertRichText(cursor, readRtf(fixture("libreoffice/page-sections-notes")));

    // A copy of the mark pasted elsewhere brings its note along.
    QTextCursor mark = firstMark(document);
    QVERIFY(!mark.isNull());
    // A fragment carries text and formats, so the note has to travel in the mark's character
    // format.
    const QTextDocumentFragment copied = mark.selection();
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    end.insertFragment(copied);
    RichText text = readRtf(writeRtf(richTextOf(document)));
    // The file's three notes and the copy, which is last because it was pasted at the end.
    QCOMPARE(text.notes.size(), 4u);
    QCOMPARE(plainText(text.notes[3].text.text()), "First footnote with bold text.");

    // A deleted mark takes its note with it.
    mark = firstMark(document);
    mark.removeSelectedText();
    // With the first mark gone, this finds the one of the second footnote.
    mark = firstMark(document);
    mark.removeSelectedText();
    text = richTextOf(document);
    // Four less two leaves the endnote and the pasted copy. The copy still holds the first
    // footnote's text, which is why the output is searched for the second's.
    QCOMPARE(text.notes.size(), 2u);
    QCOMPARE(plainText(text.notes[0].text.text()), "The endnote.");
    QVERIFY(!writeRtf(text).contains("Second footnote"));
}

void DocumentPartsTest::sectionsEndWhereTheirParagraphsDo()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    insertRichText(cursor, readRtf(fixture("libreoffice/page-sections-notes")));
    // A paragraph split off the landscape one stays in its section.
    cursor.movePosition(QTextCursor::End);
    // insertBlock() gives the new paragraph the format of the one it splits, and the section has
    // to come along.
    cursor.insertBlock();
    cursor.insertText("More landscape.");
    RichText text = richTextOf(document);
    QCOMPARE(text.sections.size(), 2u);
    QCOMPARE(text.paragraphs[2].section, 1);
    // One break, between the two sections; the two landscape paragraphs have none between them.
    QCOMPARE(writeRtf(text).count("\\sect\\sectd"), 1);

    // The paragraphs of the second section deleted, it is gone with them.
    cursor.setPosition(document.begin().next().position());
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Removing the selection leaves an empty paragraph, which still counts as one of the second
    // section. This deletes the paragraph break before it, and the section's last paragraph with
    // it.
    cursor.deletePreviousChar();
    text = richTextOf(document);
    QCOMPARE(text.sections.size(), 1u);
    QVERIFY(!writeRtf(text).contains("\\sect\\sectd"));
}

void DocumentPartsTest::undoOfALoadBringsThePageBack()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    insertRichText(cursor, readRtf(fixture("libreoffice/page-sections-notes")));
    QCOMPARE(pageSetupOf(document).marginLeft, 2160);
    // Another file replaces the document in one step, as Open does.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    insertRichText(cursor, readRtf("{\\rtf1\\paperw12240\\margl1800 Letter\\par}"));
    cursor.endEditBlock();
    QCOMPARE(pageSetupOf(document).marginLeft, 1800);
    QCOMPARE(pageSetupOf(document).paperWidth, 12240);
    document.undo();
    // The page has to be part of what undo restores; a value kept outside the undo history would
    // still be 1800 here.
    QCOMPARE(pageSetupOf(document).marginLeft, 2160);
    // Text inserted into a document that has some keeps the document's page.
    QTextCursor inside(&document);
    insertRichText(inside, readRtf("{\\rtf1\\margl1800 Pasted}"));
    QCOMPARE(pageSetupOf(document).marginLeft, 2160);
}

void DocumentPartsTest::libreOfficeFindsThePartsInOurFile()
{
    FIND_ORACLE(soffice, "soffice");
    QTemporaryDir directory;
    const QString original = directory.filePath("original.rtf");
    const QString ours = directory.filePath("ours.rtf");
    QFile file(original);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fixture("libreoffice/page-sections-notes"));
    file.close();
    QFile saved(ours);
    QVERIFY(saved.open(QIODevice::WriteOnly));
    saved.write(writeRtf(throughDocument(readRtf(fixture("libreoffice/page-sections-notes")))));
    // Closed before the conversion, so that the bytes are in the file when the other program opens
    // it.
    saved.close();

    const QStringList expected = describedParts(flatOdt(soffice, original));
    // The three notes make three lines, so more than that means a page was found too. An empty
    // list from a failed conversion also stops here instead of matching another empty one.
    QVERIFY(expected.size() > 3);
    // 1.5in is the left margin of 2160 twips, which shows that the layout names were replaced by
    // real measures.
    QVERIFY2(expected.join(u'\n').contains("1.5in"), qPrintable(expected.join(u'\n')));
    QCOMPARE(describedParts(flatOdt(soffice, ours)), expected);
}

// A GUI application is needed, because text documents work with fonts.
QTEST_MAIN(DocumentPartsTest)

#include "document_parts_test.moc"
