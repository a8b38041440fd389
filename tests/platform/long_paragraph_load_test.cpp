// A paragraph longer than a part goes into the document in parts as it is read, so that its first
// screen and each slice of the load stay short: the document built so must be the one built from
// the file read whole, and the load stays out of Undo.
#include "platform/control/rich_text_box.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "support/rich_document.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using platform::RichTextBox;

namespace {

// Text of that many characters, in words.
QByteArray words(qsizetype characters, char letter)
{
    QByteArray word = QByteArray(7, letter) + ' ';
    // Whole words only: the division rounds down to a multiple of 8, so 99 characters give 12
    // words, 96 characters. A row that needs an exact length builds its text directly instead.
    return word.repeated(characters / word.size());
}

constexpr qsizetype part = rtf::PartCharacters;

// Rows that use \ls1 put this ahead of their text, since the override is what ties \ls1 to the
// list with id 7.
const QByteArray listTable = "{\\*\\listtable{\\list\\listid7{\\listlevel\\levelnfc0}}}"
                             "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}";

// Pictures go in one by one, and so does the text of a part that holds one.
QByteArray wordsAndPictures(int pictures, char letter)
{
    const QByteArray picture
        = "{\\pict\\jpegblip\\picw4\\pich3 "
          + testsupport::encodedImage(testsupport::filledImage(4, 3, Qt::darkRed), "JPEG").toHex()
          + "}";
    QByteArray text;
    // Half a part of words goes before each picture, so 6 pictures come with about three parts of
    // text and are spread through the paragraph rather than gathered in one part.
    for (int i = 0; i < pictures; ++i)
        text += words(part / 2, letter) + picture;
    return text;
}

} // namespace

class LongParagraphLoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void builtInPartsAsWhole_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        // The bold run is exactly one part long, without the rounding of words(), so that the
        // limit of a part falls on the change of format.
        QTest::newRow("runs of three formats, a part ending where a bold run ends")
            << "{\\rtf1\\ansi{\\b " + QByteArray(part, 'a') + "}{\\i " + words(part, 'b') + "}"
                   + words(2 * part, 'c') + "\\par after}";
        // The empty groups interrupt the text in the source but change no format, so the three
        // stretches remain one run.
        QTest::newRow("one run, parts ending inside it")
            << "{\\rtf1\\ansi\\qj " + words(part + 99, 'a') + "{}" + words(part + 99, 'a') + "{}"
                   + words(part + 99, 'a') + "}";
        QTest::newRow("hidden text, a footnote and a line break in it")
            << "{\\rtf1\\ansi " + words(part / 2, 'a') + "{\\v " + words(part, 'h') + "}"
                   + words(part, 'b') + "{\\super\\chftn}{\\footnote\\chftn note}\\line "
                   + words(part, 'c') + "\\par end}";
        QTest::newRow("a long paragraph that a table ends")
            << "{\\rtf1\\ansi before\\par\\li720 " + words(3 * part, 'a')
                   + "\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl x\\cell y\\cell\\row\\pard "
                     "after}";
        QTest::newRow("a long list item between items")
            << "{\\rtf1\\ansi" + listTable + "\\pard\\ls1 one\\par\\ls1 " + words(3 * part, 'a')
                   + "\\par\\ls1 three\\par\\pard end}";
        // \ls1 comes after all the text, just before \par, so the paragraph turns out to be a list
        // item only when its earlier text has already been read.
        QTest::newRow("a long paragraph that becomes a list item at its end")
            << "{\\rtf1\\ansi" + listTable + "\\pard " + words(3 * part, 'a') + "\\ls1\\par after}";
        QTest::newRow("properties stated at the paragraph's end")
            << "{\\rtf1\\ansi\\pard " + words(3 * part, 'a') + "\\qc\\sb240\\par\\pard after}";
        QTest::newRow("pictures in a long paragraph that becomes a centred list item at its end")
            << "{\\rtf1\\ansi" + listTable + "\\pard " + wordsAndPictures(6, 'a')
                   + "\\ls1\\qc\\par after}";
        QTest::newRow("a long paragraph with a cell but no table")
            << "{\\rtf1\\ansi before\\par " + words(2 * part, 'a') + "\\cell after\\cell\\row end}";
        // This row is exempt from the count of parts below; only the equality of the two documents
        // is checked for it.
        QTest::newRow("a long cell goes in whole") << "{\\rtf1\\ansi\\trowd\\cellx4000\\intbl "
                                                          + words(3 * part, 'a')
                                                          + "\\cell\\row\\pard after}";
    }

    // Builds the same RTF twice, once read whole as the reference and once through insertRtf with
    // the part limit, then compares the two documents both as rich text and as HTML.
    void builtInPartsAsWhole()
    {
        QFETCH(QByteArray, rtf);
        QTextDocument whole;
        QTextCursor wholeCursor(&whole);
        rtf::insertRichText(wholeCursor, rtf::readRtf(rtf));
        QTextDocument inParts;
        QTextCursor cursor(&inParts);
        // Starts at 1 and grows with each progress call, so the 3 asked for below means at least
        // two calls during the load.
        int parts = 1;
        rtf::insertRtf(cursor, rtf, part, [&](double) { ++parts; });
        QVERIFY(rtf::richTextOf(inParts) == rtf::richTextOf(whole));
        QCOMPARE(inParts.toHtml(), whole.toHtml());
        // The QByteArray makes this a comparison of the tag's characters; two plain char pointers
        // would be compared by address.
        if (QTest::currentDataTag() != QByteArray("a long cell goes in whole"))
            QCOMPARE_GE(parts, 3);
    }

    // Without parts ending inside the paragraph, the document's first part is the whole of it.
    void theFirstPartEndsInsideTheParagraph()
    {
        const QByteArray rtf = "{\\rtf1\\ansi " + words(10 * part, 'a') + "\\par}";
        // Stays -1 if no part is ever given, which then fails the lower bound.
        qsizetype first = -1;
        rtf::RtfPartReader(rtf, part).read([&](rtf::RichText &&given, bool) {
            first = given.text.size();
            // One part is enough here; a further call would overwrite the size of the first.
            return false;
        });
        QCOMPARE_GE(first, part);
        // The paragraph holds ten parts of text, so a first part under two shows that it was cut
        // inside the paragraph.
        QCOMPARE_LT(first, 2 * part);
    }

    void loadLeavesUndoAsItWas_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::newRow("over a saved document: no undo") << false;
        QTest::newRow("over unsaved changes: one undo step back to them") << true;
    }

    void loadLeavesUndoAsItWas()
    {
        QFETCH(bool, modified);
        const QByteArray rtf = "{\\rtf1\\ansi{\\b " + words(part, 'a') + "}" + words(3 * part, 'b')
                               + "{\\i end}\\par}";
        QTemporaryDir directory;
        const QString path = directory.filePath("paragraph.rtf");
        QVERIFY(testsupport::writeFile(path, rtf));

        RichTextBox box;
        box.show();
        box.setText("earlier");
        box.document()->setModified(modified);
        // Drops whatever setText left to undo, so an undo step found after the load can only come
        // from the load.
        box.document()->clearUndoRedoStacks();
        QVERIFY(box.LoadFile(path, platform::FileFormat::RichText));
        QTextDocument whole;
        QTextCursor wholeCursor(&whole);
        rtf::insertRichText(wholeCursor, rtf::readRtf(rtf));
        QCOMPARE(box.document()->toRawText(), whole.toRawText());
        QCOMPARE(box.document()->isUndoAvailable(), modified);
        // The text spans about four parts, yet a single undo must bring back the earlier text and
        // leave nothing more to undo.
        if (modified) {
            box.document()->undo();
            QCOMPARE(box.document()->toPlainText(), QString("earlier"));
            QVERIFY(!box.document()->isUndoAvailable());
        }
    }
};

QTEST_MAIN(LongParagraphLoadTest)
#include "long_paragraph_load_test.moc"
