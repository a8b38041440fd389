/*
 * Checks the RTF writer in three ways: against exact expected bytes, by reading its output back,
 * and by having LibreOffice and AbiWord convert it. Small inputs are built directly as RichText or
 * given as RTF source, while larger ones are documents filled at random from a fixed seed or
 * fixtures on disk. A test sends its input through the writer and a reader and compares text,
 * runs, paragraphs or a description of them at the far end. QTest calls a slot ending in _data
 * before the slot of the same name, which then runs once for each row. Seeds and rows are fixed,
 * so a failure can be repeated by its row name.
 */
#include "platform/control/rich_text_box.h"
#include "rtf/character_properties.h"
#include "rtf/formatting_runs_json.h"
#include "rtf/rich_text_document.h"
#include "rtf/paragraph_block_format.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"
#include "support/document_structure.h"
#include "support/oracle_conversion.h"
#include "support/oracle_reading.h"
#include "support/rich_document.h"
#include "support/test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

using platform::RichTextBox;
using rtf::CharacterFormat;
using rtf::ParagraphAlignment;
using rtf::RichText;

namespace {

// Rich text of one paragraph per part; a part is its text and its format.
struct Part
{
    QString text;
    CharacterFormat format;
    // The default lets a part be written as text and format alone.
    ParagraphAlignment alignment = ParagraphAlignment::Left;
};

// Builds the writer's input without a QTextDocument, so these tests don't depend on how a document
// is converted. Run i uses format i, even where two parts have equal formats. The parts "B" and
// "p" give the text B, separator, p and runs of length 2 and 1; the last paragraph has no
// separator.
RichText richText(const std::vector<Part> &parts)
{
    RichText rich;
    // header() expects this name as font 0, so a run's own font becomes font 1 in the expected
    // outputs.
    rich.defaultFont.name = "Liberation Serif";
    // An empty list is also how the loop recognises the first part, which gets no separator before
    // it.
    rich.paragraphs.clear();
    for (const Part &part : parts) {
        if (!rich.paragraphs.empty()) {
            rich.text.append(QChar::ParagraphSeparator);
            // The separator belongs to the run of the paragraph it ends. Without this the run
            // lengths would add up to less than the text, and the runs after it would start too
            // early.
            rich.runs.back().length += 1;
        }
        rich.formats.push_back(part.format);
        // The index is that of the format pushed just before, so the format has to go in first.
        rich.runs.push_back({part.text.size(), int(rich.formats.size() - 1)});
        rich.text.append(part.text);
        rich.paragraphs.push_back({part.alignment});
    }
    return rich;
}

CharacterFormat bold()
{
    CharacterFormat format;
    format.bold = true;
    return format;
}

// The body: what follows the font and colour tables.
QByteArray body(const QByteArray &rtf)
{
    return rtf.mid(rtf.indexOf("\\uc1"));
}

// What a random document holds beyond paragraphs of formatted runs.
enum class Content {
    Runs,      // bold, italic, underline, font, size and colour
    Everything // also strike-outs, raised and lowered text, backgrounds, links, capitals,
               // hidden text, underline kinds, letter spacing, width, languages, lists,
               // tables, pictures and right-to-left paragraphs
};

// Indents, spacing, line spacing and tab stops, each in whole points and often none.
rtf::ParagraphFormat randomParagraphFormat(QRandomGenerator &random)
{
    // Lengths are in twips, 20 to the point, so 36 points become 720.
    rtf::ParagraphFormat format;
    // Gives zero half of the time, and otherwise a whole number of points from least to most. The
    // upper bound of bounded() is exclusive, hence the + 1.
    const auto length = [&](int least, int most) {
        return random.bounded(2) ? 20 * random.bounded(least, most + 1) : 0;
    };
    format.startIndent = length(0, 72);
    format.endIndent = length(0, 36);
    // The first line may hang back by as much as the start indent but no further, so it never
    // starts outside the margin: a start indent of 720 twips allows -36 to 36 points. The start
    // indent must be drawn first.
    format.firstLineIndent = length(-format.startIndent / 20, 36);
    format.spaceBefore = length(0, 24);
    format.spaceAfter = length(0, 24);
    switch (random.bounded(4)) {
    case 1:
        // Here 240 is single spacing: the draw gives 3 to 8, so 3 makes 360, or 150%, and 8 makes
        // 960, or 400%.
        format.lineSpacing = 120 * random.bounded(3, 9); // 150% to 400% in halves
        format.lineSpacingMultiple = true;
        break;
    case 2:
        // A height of 10 to 29 points; the next case takes the same range with a minus sign, so
        // both signs of a fixed line height occur.
        format.lineSpacing = 20 * random.bounded(10, 30);
        break;
    case 3:
        format.lineSpacing = -20 * random.bounded(10, 30);
        break;
    default:
        break;
    }
    const rtf::TabKind kinds[]
        = {rtf::TabKind::Left, rtf::TabKind::Right, rtf::TabKind::Center, rtf::TabKind::Decimal};
    const rtf::TabLeader leaders[] = {rtf::TabLeader::None,
                                      rtf::TabLeader::Dots,
                                      rtf::TabLeader::Hyphens,
                                      rtf::TabLeader::Underline};
    // Runs on from stop to stop, so the stops come out in ascending order and at least 18 points
    // apart, with no two at one place.
    int position = 0;
    // Gives no, one or two stops.
    for (int tab = random.bounded(3); tab > 0; --tab) {
        position += 20 * random.bounded(18, 108);
        // A braced list is evaluated from left to right, so the kind is drawn before the leader
        // with any compiler, and a seed keeps its document.
        format.tabs.push_back({position, kinds[random.bounded(4)], leaders[random.bounded(4)]});
    }
    return format;
}

// A random document: paragraphs of random runs over an alphabet that holds what markup must
// escape, digits that could run into a control word, and characters beyond ASCII and the BMP.
void fillRandomDocument(QTextDocument &document,
                        quint32 seed,
                        Content content = Content::Runs,
                        bool mergeCells = false)
{
    // Nearly all choices below come from this generator in a fixed order. One more draw, or one
    // fewer, shifts the choices after it and so changes the document of every seed; new kinds of
    // content are better drawn from a generator of their own.
    QRandomGenerator random(seed);
    // The character details draw from a generator of their own, so that the rest of a seed's
    // document stays as it was.
    QRandomGenerator details(seed ^ 0x5eed);
    // And the paragraphs' indents, spacing and tab stops from a third.
    QRandomGenerator layout(seed ^ 0x1a70);
    // And the cells' fills and vertical alignments from a fourth.
    QRandomGenerator cells(seed ^ 0xce11);
    // Has a tab and a line separator but no newline or paragraph separator, so inserting text
    // never starts a block, and the paragraph loop alone decides how many there are.
    const QString alphabet = QString::fromUtf8("abc XYZ 019 \\{};?-\t\u2028éßΩЖ中\u00a0\u00ad‑€")
                             + QString::fromUcs4(U"\U0001F600\U0001D11E");
    // Characters, with the surrogate pairs kept whole.
    QStringList characters;
    // A character beyond the BMP takes two QChars. Picking from single QChars could insert half a
    // pair, which is no character and would make a comparison after conversion meaningless.
    for (qsizetype i = 0; i < alphabet.size(); ++i) {
        const qsizetype length = alphabet[i].isHighSurrogate() ? 2 : 1;
        characters << alphabet.mid(i, length);
        // Steps over the second half of a pair; the loop's own ++i covers the first. For a single
        // QChar this adds nothing.
        i += length - 1;
    }
    // Right-to-left text comes in whole words, since the alphabet above has no letters of these
    // scripts.
    const QStringList rightToLeft = QString::fromUtf8("مرحبا بالعالم שלום עולם").split(u' ');
    // The last name isn't ASCII, so the font table has something to escape as well as the text.
    const QStringList fonts = {"Liberation Sans", "DejaVu Serif", QString::fromUtf8("Grüße Mono")};
    const Qt::Alignment qtAlignments[]
        = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    const QTextListFormat::Style listStyles[] = {QTextListFormat::ListDisc,
                                                 QTextListFormat::ListCircle,
                                                 QTextListFormat::ListSquare,
                                                 QTextListFormat::ListDecimal,
                                                 QTextListFormat::ListLowerAlpha,
                                                 QTextListFormat::ListUpperAlpha,
                                                 QTextListFormat::ListLowerRoman,
                                                 QTextListFormat::ListUpperRoman};
    // Guards the draws as well as the content: with Content::Runs the conditions below stop before
    // they draw. The same seed therefore gives two unrelated documents for the two kinds of
    // content.
    const bool everything = content == Content::Everything;
    const QUrl picture("ostrel-test:picture.png");
    // The picture is registered under the URL that the image formats below use as their name,
    // which is how the document finds its pixels.
    document.addResource(QTextDocument::ImageResource, picture, testsupport::smallPng());

    QTextCursor cursor(&document);
    // The edit block belongs to the document and not to this cursor object, so the endEditBlock at
    // the end closes it although the cursor may have been replaced by one from a table in between.
    cursor.beginEditBlock();
    // Inserts from none to most - 1 runs at the cursor, so a call with 6 gives at most five and
    // may leave the paragraph empty. The cursor is captured by reference: whoever calls this first
    // puts it where the text should go.
    const auto insertRuns = [&](int most) {
        const int runs = random.bounded(0, most);
        for (int run = 0; run < runs; ++run) {
            QTextCharFormat format;
            format.setFontWeight(random.bounded(2) ? QFont::Bold : QFont::Normal);
            format.setFontItalic(random.bounded(2));
            format.setFontUnderline(random.bounded(2));
            // A quarter of the runs name no font, and likewise some no size or colour below, so
            // the document's defaults have to survive too.
            if (random.bounded(4) != 0)
                format.setFontFamilies({fonts[random.bounded(fonts.size())]});
            // Sizes from 6 to 72 points in steps of a half. RTF counts sizes in half points, so
            // none of them is rounded.
            if (random.bounded(4) != 0)
                format.setFontPointSize(random.bounded(12, 145) / 2.0);
            // This QColor constructor ignores the alpha byte, so a 24-bit number gives an opaque
            // colour.
            if (random.bounded(3) != 0)
                format.setForeground(QColor(QRgb(random.bounded(0x1000000))));
            if (everything) {
                format.setFontStrikeOut(random.bounded(4) == 0);
                const QTextCharFormat::VerticalAlignment vertical[]
                    = {QTextCharFormat::AlignNormal,
                       QTextCharFormat::AlignSuperScript,
                       QTextCharFormat::AlignSubScript};
                // One array entry for each outcome of the draw; a new entry needs a higher bound.
                format.setVerticalAlignment(vertical[random.bounded(3)]);
                // Yellow is one of the highlight colours, the other a shading.
                if (random.bounded(3) == 0)
                    format.setBackground(QColor(random.bounded(2) ? 0xFFFF00 : 0x3366CC));
                if (random.bounded(6) == 0) {
                    format.setAnchor(true);
                    // The target ends in the number of the run, so two links side by side have
                    // different targets and can't pass for one link after a conversion.
                    format.setAnchorHref(QString("https://example.org/%1").arg(run));
                }
                rtf::CharacterFormat properties;
                // The cast doesn't check its number, so the bounds here and for the underline kind
                // must stay within the enumerations.
                properties.capitals = rtf::Capitals(details.bounded(3));
                // A kind goes only to a run that is already underlined, so that this property and
                // Qt's own underline flag don't contradict each other.
                if (format.fontUnderline())
                    properties.underline = rtf::Underline(details.bounded(1, 19));
                // No underline colour: LibreOffice reads none.
                properties.hidden = details.bounded(8) == 0;
                // From 2 points closer to 6 points wider, in twips. Zero can be drawn too.
                if (details.bounded(3) == 0)
                    properties.spacingTwips = 20 * details.bounded(-2, 7);
                // Widths of 50, 100, 150 or 200 percent.
                if (details.bounded(3) == 0)
                    properties.scalePercent = 50 * details.bounded(1, 5);
                // Every run states its languages, which LibreOffice otherwise takes from its
                // own default.
                properties.language = QList{1031, 1033, 1036, 2057}[details.bounded(4)];
                properties.eastAsianLanguage = QList{1041, 2052}[details.bounded(2)];
                // Stored in the format before it is used, so that a picture gets these properties
                // as well as text.
                rtf::setCharacterProperties(format, properties);
            }
            if (everything && random.bounded(8) == 0) {
                QTextImageFormat image;
                // The picture takes over the run's link, background and other formatting; its own
                // name and size are set after that.
                image.merge(format);
                image.setName(picture.toString());
                // Width and height are drawn apart, so the proportions vary: 16 by 3 is as
                // possible as 4 by 12.
                image.setWidth(4 * random.bounded(1, 5));
                image.setHeight(3 * random.bounded(1, 5));
                cursor.insertImage(image);
                // The picture stands in place of the run's text.
                continue;
            }
            QString text;
            if (everything && random.bounded(4) == 0) {
                text = rightToLeft[random.bounded(rightToLeft.size())];
            } else {
                // At least one character, so a run that inserts text is never empty. A surrogate
                // pair counts as one of them.
                const int length = random.bounded(1, 12);
                for (int i = 0; i < length; ++i)
                    text += characters[random.bounded(characters.size())];
            }
            cursor.insertText(text, format);
        }
    };

    // One to seven rounds of the loop; a table takes up a round of its own.
    const int paragraphs = random.bounded(1, 8);
    bool emptyBlock = true; // the cursor is in an empty paragraph: the first, or one after a table
    // The list of the paragraph just before, or null if that one was no list item. An item can
    // join it only while it directly follows.
    QTextList *list = nullptr;
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
        QTextBlockFormat block;
        block.setAlignment(qtAlignments[random.bounded(4)]);
        if (everything && random.bounded(5) == 0)
            block.setLayoutDirection(random.bounded(2) ? Qt::RightToLeft : Qt::LeftToRight);
        // Uses the empty paragraph that is already there. Inserting a block here too would put an
        // extra empty paragraph at the start of the document and after each table.
        if (emptyBlock)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        emptyBlock = false;
        if (everything && random.bounded(6) == 0) {
            // One or two rows and one to three columns. The paragraph formatted above stays in
            // front of the table, empty.
            QTextTable *table = cursor.insertTable(random.bounded(1, 3), random.bounded(1, 4));
            // Merges draw from the generator of the details too. Only across, in the first
            // of two rows: LibreOffice drops the columns that no row has an edge between.
            if (mergeCells && table->rows() == 2 && table->columns() > 1
                && details.bounded(2) == 0) {
                // Leaves at least one column to the right to merge with. Of three columns, column
                // 1 can only span 2, while column 0 spans 2 or 3. These draws are made only when
                // merging is allowed, so the later character details of a seed can differ with
                // mergeCells.
                const int column = details.bounded(table->columns() - 1);
                table->mergeCells(0, column, 1, details.bounded(2, table->columns() - column + 1));
            }
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    // For a place covered by a merge this gives the merged cell again. Such a cell
                    // is visited once for each column it spans, and each visit may add runs at its
                    // start.
                    QTextTableCell cell = table->cellAt(row, column);
                    // Starts from the cell's present format, so that properties not set here are
                    // kept.
                    QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                    if (cells.bounded(2))
                        cellFormat.setBackground(QColor(QRgb(cells.bounded(0x1000000))));
                    const QTextCharFormat::VerticalAlignment shownAt[]
                        = {QTextCharFormat::AlignTop,
                           QTextCharFormat::AlignMiddle,
                           QTextCharFormat::AlignBottom};
                    cellFormat.setVerticalAlignment(shownAt[cells.bounded(3)]);
                    cell.setFormat(cellFormat);
                    // Points insertRuns at this cell.
                    cursor = cell.firstCursorPosition();
                    insertRuns(3);
                }
            }
            // This is still inside the last cell. One block further is the paragraph after the
            // table; without that step the next paragraph would end up in the cell.
            cursor = table->lastCursorPosition();
            cursor.movePosition(QTextCursor::NextBlock);
            emptyBlock = true;
            // A table ends the list, so an item after it starts a new one.
            list = nullptr;
            continue;
        }
        if (everything && random.bounded(3) == 0) {
            // A new block starts with a format that belongs to no list, so continuing a list takes
            // an explicit add. Half of the items that could continue one start a new list instead,
            // which gives neighbouring lists as well as long ones.
            if (list && random.bounded(2))
                list->add(cursor.block());
            else {
                QTextListFormat listFormat;
                listFormat.setStyle(listStyles[random.bounded(8)]);
                listFormat.setIndent(random.bounded(1, 3));
                list = cursor.createList(listFormat);
            }
        } else {
            list = nullptr;
            if (everything) {
                // Works on a copy of the current format, which keeps the alignment and direction
                // set at the top of the loop. List items don't come here: their indent is that of
                // the list format.
                QTextBlockFormat laidOut = cursor.blockFormat();
                rtf::setParagraphFormat(laidOut,
                                        randomParagraphFormat(layout),
                                        laidOut.layoutDirection() == Qt::RightToLeft,
                                        false);
                cursor.setBlockFormat(laidOut);
            }
        }
        insertRuns(6);
    }
    // LibreOffice 7.4 puts a nested list item that ends a document at the outer level, even in
    // files of its own.
    if (everything)
        cursor.insertBlock(QTextBlockFormat());
    cursor.endEditBlock();
}

// Takes the folder and the file name without its extension, such as "libreoffice/rich-structure".
QString fixturePath(const QString &name)
{
    return QStringLiteral(OSTREL_TEST_FIXTURES "/rtf/") + name + ".rtf";
}

// LibreOffice writes each space of a run of spaces as a six-per-em space and a space.
QString spaces(QString text)
{
    // Only the pair is replaced, so a six-per-em space with no space after it stays. The random
    // alphabet has no such character, so nothing of an original is lost to this.
    return text.replace(QString::fromUtf8("\u2006 "), " ");
}

// Returns whole paragraph records, so comparing two results covers all that their equality looks
// at and not the alignment alone.
std::vector<rtf::Paragraph> alignments(const QTextDocument &document)
{
    return rtf::richTextOf(document).paragraphs;
}

// One string for each line of the JSON, so a failed comparison points to the first line that
// differs instead of printing two long texts.
QStringList runs(const RichTextBox &box)
{
    return QString::fromUtf8(rtf::formattingRunsJson(rtf::richTextOf(*box.document())))
        .split(u'\n');
}

// Each paragraph as the layout lays it out: its direction, and the side its lines keep to.
QString shownDirections(QTextDocument &document)
{
    QStringList shown;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Called for its effect: Qt lays out text lazily, and the text option read below is set
        // when the block is laid out.
        document.documentLayout()->blockBoundingRect(block);
        const QTextOption option = block.layout()->textOption();
        const Qt::Alignment alignment = option.alignment();
        // Two words for each paragraph, so a right-to-left one followed by a left-to-right one
        // gives "rtl right ltr left". Left is what remains when no other flag is set.
        shown << (option.textDirection() == Qt::RightToLeft ? "rtl" : "ltr")
              << (alignment & Qt::AlignJustify   ? "justify"
                  : alignment & Qt::AlignHCenter ? "center"
                  : alignment & Qt::AlignRight   ? "right"
                                                 : "left");
    }
    return shown.join(' ');
}

// Each paragraph's direction as the file states it.
QString statedDirections(const QByteArray &rtf)
{
    QStringList stated;
    // Goes through the reader instead of searching the bytes, so that a direction carried over
    // from an earlier paragraph counts as well.
    for (const rtf::Paragraph &paragraph : rtf::readRtf(rtf).paragraphs) {
        switch (paragraph.direction) {
        case rtf::ParagraphDirection::RightToLeft:
            stated << "rtlpar";
            break;
        case rtf::ParagraphDirection::LeftToRight:
            stated << "ltrpar";
            break;
        case rtf::ParagraphDirection::FromText:
            stated << "-";
            break;
        }
    }
    return stated.join(' ');
}

} // namespace

// Lets CharacterFormat be a column of test data. It has to stand outside any namespace and before
// the class that uses it.
Q_DECLARE_METATYPE(CharacterFormat)

class RtfWriterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this once before the first test, so the isolation is in place before a text box
    // is made.
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    // The default font is listed although the single run has a font of its own.
    void header()
    {
        CharacterFormat red;
        red.color = qRgb(255, 0, 0);
        red.font.name = "DejaVu Sans";
        const QByteArray rtf = rtf::writeRtf(richText({{"x", red}}));
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl"
                               "{\\f0\\fnil\\fcharset0 Liberation Serif;}"
                               "{\\f1\\fnil\\fcharset0 DejaVu Sans;}}"));
        // The empty entry before the first semicolon has index 0, so red is colour 1, the number a
        // run refers to.
        QVERIFY(rtf.contains("{\\colortbl;\\red255\\green0\\blue0;}"));
        QVERIFY(rtf.contains("\\uc1"));
        QVERIFY(rtf.endsWith("\\par}"));
    }

    // An expected value is a part of the body and need not be all of it. Several start with \pard
    // or the space that ends it, which pins down that nothing is written between the paragraph's
    // start and the text.
    void body_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<CharacterFormat>("format");
        QTest::addColumn<QByteArray>("expected");

        CharacterFormat plain;
        CharacterFormat size;
        size.pointSize = 10.5;
        CharacterFormat underline;
        underline.underline = rtf::Underline::Single;
        CharacterFormat italic;
        italic.italic = true;
        CharacterFormat superscript;
        superscript.vertical = rtf::VerticalPosition::Superscript;
        CharacterFormat shaded;
        shaded.background = qRgb(0x33, 0x66, 0xCC);
        CharacterFormat highlighted;
        highlighted.background = qRgb(0xFF, 0xFF, 0x00);
        CharacterFormat font;
        font.font.name = "DejaVu Sans";

        QTest::newRow("backslash and braces escaped")
            << "a\\{b}" << plain << QByteArray(" a\\\\\\{b\\}\\par");
        // Without the space \b and x would be read as one control word, \bx.
        QTest::newRow("a word before text ends with a space")
            << "x" << bold() << QByteArray("{\\rtlch\\ab\\ltrch\\b x}\\par");
        // The text is a digit on purpose: 10.5 points are 21 half points, and without the space
        // the 1 would turn \fs21 into \fs211.
        QTest::newRow("size in half points, associated after \\rtlch")
            << "1" << size << QByteArray("{\\rtlch\\afs21\\ltrch\\fs21 1}\\par");
        QTest::newRow("underline") << "u" << underline << QByteArray("{\\ul u}\\par");
        QTest::newRow("italic") << "i" << italic << QByteArray("{\\rtlch\\ai\\ltrch\\i i}\\par");
        QTest::newRow("superscript, its group ends before the paragraph's")
            << "2" << superscript << QByteArray("\\pard{\\super 2}\\par");
        // The document has a single colour, so it is number 1 in the colour table, here and for
        // the highlight.
        QTest::newRow("shading as \\chcbpat and \\cb")
            << "s" << shaded << QByteArray("\\pard{\\chcbpat1\\cb1 s}\\par");
        QTest::newRow("a highlight colour as \\highlight")
            << "h" << highlighted << QByteArray("\\pard{\\highlight1 h}\\par");
        QTest::newRow("a font, for East Asian text after \\dbch too")
            << QString::fromUtf8("中") << font
            << QByteArray("\\pard{\\rtlch\\af1\\dbch\\af1\\loch\\ltrch\\f1\\u20013?}\\par");
        // The same font as in the row before, but without \dbch, since the text has no East Asian
        // character.
        QTest::newRow("a font, for other text once")
            << "a" << font << QByteArray("\\pard{\\rtlch\\af1\\ltrch\\f1 a}\\par");
        QTest::newRow("tab and line break")
            << QString::fromUtf8("a\tb\u2028c") << plain << QByteArray(" a\\tab b\\line c\\par");
        QTest::newRow("below 32768 as it is")
            << QString::fromUtf8("é中") << plain << QByteArray("\\u233?\\u20013?\\par");
        // The number is a signed 16-bit one: 0xF0B7 is 61623, less 65536 gives -3913, and 0xFFFD
        // is 65533, which gives -3.
        QTest::newRow("above 32767 negative") << QString(QChar(0xF0B7)) + QChar(0xFFFD) << plain
                                              << QByteArray("\\u-3913?\\u-3?\\par");
        // U+1F600 is the pair D83D DE00: 55357 - 65536 = -10179 and 56832 - 65536 = -8704. Each
        // half has a fallback of its own.
        QTest::newRow("beyond the BMP as two halves")
            << QString::fromUtf8("😀") << plain << QByteArray("\\u-10179?\\u-8704?\\par");
        QTest::newRow("no-break space and soft hyphen")
            << QString::fromUtf8("a\u00a0b\u00adc") << plain
            << QByteArray(" a\\u160?b\\u173?c\\par");
        QTest::newRow("control characters as \\u")
            << QString("a") + QChar(1) << plain << QByteArray(" a\\u1?\\par");
    }

    void body()
    {
        QFETCH(QString, text);
        QFETCH(CharacterFormat, format);
        QFETCH(QByteArray, expected);
        const QByteArray rtf = rtf::writeRtf(richText({{text, format}}));
        // The :: is needed because inside the class the plain name means this slot. On failure the
        // whole body is printed.
        QVERIFY2(::body(rtf).contains(expected), ::body(rtf).constData());
    }

    void formattingChangesAndParagraphs()
    {
        CharacterFormat plain;
        // Compares the complete body, so it also fixes the line break between paragraphs, its
        // absence after the last one, and that left alignment has no control word. Each paragraph
        // starts from \pard, so no alignment leaks into the next.
        const RichText rich = richText({{"B", bold(), ParagraphAlignment::Center},
                                        {"p", plain, ParagraphAlignment::Right},
                                        {"j", plain, ParagraphAlignment::Justify},
                                        {"l", plain, ParagraphAlignment::Left}});
        QCOMPARE(::body(rtf::writeRtf(rich)),
                 QByteArray("\\uc1\\pard\\qc{\\rtlch\\ab\\ltrch\\b B}\\par\n"
                            "\\pard\\qr p\\par\n"
                            "\\pard\\qj j\\par\n"
                            "\\pard l\\par}"));
    }

    void outputIsAscii()
    {
        QTextDocument document;
        fillRandomDocument(document, 7);
        const QByteArray rtf = rtf::writeRtf(rtf::richTextOf(document));
        // Works whether char is signed or not: a byte above 0x7F is either negative and fails the
        // first test, or large and fails the second.
        QVERIFY(std::all_of(
            rtf.begin(), rtf.end(), [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\n'; }));
    }

    void roundTripKeepsTextAndRuns_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 60; ++seed)
            QTest::addRow("random document, seed %u", seed) << seed;
    }

    // Written and read back, a document gives the same text, runs and alignments.
    void roundTripKeepsTextAndRuns()
    {
        QFETCH(quint32, seed);
        RichTextBox original;
        fillRandomDocument(*original.document(), seed);
        RichTextBox copy;
        // The RTF text is all that passes from one box to the other.
        copy.setTextRTF(original.TextRTF());

        QCOMPARE(copy.Text(), original.Text());
        QCOMPARE(runs(copy), runs(original));
        QCOMPARE(alignments(*copy.document()), alignments(*original.document()));
    }

    // Another word processor as the oracle: LibreOffice reads what we write and writes it again
    // as RTF of its own, and we read back the same text and runs.
    void libreOfficeReadsWhatWeWrite_data()
    {
        QTest::addColumn<quint32>("seed");
        // The suffix makes the value unsigned, as the column is; QTest doesn't accept a value of
        // another type.
        QTest::newRow("random document, seed 11") << 11u;
        QTest::newRow("random document, seed 12") << 12u;
    }

    void libreOfficeReadsWhatWeWrite()
    {
        QFETCH(quint32, seed);
        // Declares the variable soffice, the path handed to the conversion below.
        FIND_ORACLE(soffice, "soffice");
        QTemporaryDir directory;
        RichTextBox original;
        fillRandomDocument(*original.document(), seed);
        QVERIFY(original.SaveFile(directory.filePath("ours.rtf"), platform::FileFormat::RichText));

        const QString converted
            = testsupport::convertedByOracle(soffice, directory.filePath("ours.rtf"));
        // An empty path counts as a failed conversion, so the checks below don't run on a missing
        // file.
        QVERIFY(!converted.isEmpty());
        RichTextBox copy;
        QVERIFY(copy.LoadFile(converted, platform::FileFormat::RichText));
        // Only the copy has been through LibreOffice, so only its spaces are put back. The runs
        // below hold text too and need the same.
        QCOMPARE(spaces(copy.Text()), original.Text());
        QStringList copyRuns = runs(copy);
        for (QString &run : copyRuns)
            run = spaces(run);
        QCOMPARE(copyRuns, runs(original));
    }

    // What other word processors wrote, through us, is what LibreOffice then reads: every
    // strike-out, raised and lowered text, highlight, link, list, table, cell and picture.
    void libreOfficeKeepsWhatWeKeep_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("LibreOffice rich structure") << "libreoffice/rich-structure";
        QTest::newRow("hand-written: structure, notes and Arabic")
            << "hand-written/structure-notes-and-arabic";
    }

    void libreOfficeKeepsWhatWeKeep()
    {
        QFETCH(QString, fixture);
        FIND_ORACLE(soffice, "soffice");
        QTemporaryDir directory;
        RichTextBox original;
        // The yardstick is our own reading of the fixture, so this shows what is lost after
        // reading it, not what the reader itself missed.
        QVERIFY(original.LoadFile(fixturePath(fixture), platform::FileFormat::RichText));
        QVERIFY(original.SaveFile(directory.filePath("ours.rtf"), platform::FileFormat::RichText));

        const QString converted
            = testsupport::convertedByOracle(soffice, directory.filePath("ours.rtf"));
        QVERIFY(!converted.isEmpty());
        RichTextBox copy;
        QVERIFY(copy.LoadFile(converted, platform::FileFormat::RichText));
        QCOMPARE(spaces(copy.Text()), original.Text());
        QCOMPARE(testsupport::documentStructure(*copy.document()),
                 testsupport::documentStructure(*original.document()));
        // Arabic keeps its bold, size and font through the associated properties.
        if (fixture == "hand-written/structure-notes-and-arabic") {
            const QStringList arabic = runs(copy).filter(QString::fromUtf8("مرحبا"));
            // QCOMPARE leaves the slot when it fails, so arabic[0] below is never taken from an
            // empty list. One match also means the word wasn't split into several runs or
            // repeated.
            QCOMPARE(arabic.size(), 1);
            QVERIFY2(arabic[0].contains("\"bold\":true") && arabic[0].contains("\"size\":16")
                         && arabic[0].contains("\"font\":\"Arial\""),
                     qPrintable(arabic[0]));
        }
    }

    // Differential: what we write, LibreOffice and AbiWord read as we do. Each writes the file
    // again in a format of its own that states every property of every run (LibreOffice's RTF
    // does not: it drops the underline, strike-out and colour of right-to-left runs it holds),
    // and that reading has the text, the formatting of every character, the paragraphs'
    // directions, alignments and lists, the tables and the pictures of our reading of our own
    // file. AbiWord reads no pictures from RTF, so its reading is compared without them.
    void otherWordProcessorsReadWhatWeRead_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("rtf"); // the document; empty: a random one of the seed
        QTest::addColumn<quint32>("seed");
        // Short documents for one question each: does formatting that ends at a paragraph's end,
        // or just before plain text, stop where it should?
        const std::pair<const char *, QByteArray> documents[] = {
            {"superscript at a paragraph's end", "{\\rtf1 a{\\super 2}\\par b\\par}"},
            {"subscript at a paragraph's end", "{\\rtf1 H{\\sub 2}\\par O\\par}"},
            {"highlight, then plain text",
             "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}a {\\highlight1 marked} after\\par}"},
            {"shading, then plain text",
             "{\\rtf1{\\colortbl;\\red51\\green102\\blue204;}a {\\chcbpat1 shaded} after\\par}"},
        };
        for (const char *program : {"soffice", "abiword"}) {
            // These rows carry the RTF itself, so their seed of 0 plays no part.
            for (const auto &[name, rtf] : documents)
                QTest::addRow("%s: %s", program, name) << program << rtf << 0u;
            for (quint32 seed = 1; seed <= 12; ++seed)
                QTest::addRow("%s: random document, seed %u", program, seed)
                    << program << QByteArray() << seed;
        }
    }

    void otherWordProcessorsReadWhatWeRead()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, rtf);
        QFETCH(quint32, seed);
        FIND_ORACLE(path, program);
        QTemporaryDir directory;
        const bool abiWord = program == "abiword";
        RichTextBox original;
        if (rtf.isEmpty()) {
            // AbiWord loses the paragraph before a table whose cells are merged, and adds one
            // after it.
            fillRandomDocument(*original.document(), seed, Content::Everything, !abiWord);
        } else {
            QTextCursor cursor(original.document());
            // The local variable rtf doesn't hide the namespace, since a name before :: is looked
            // up among namespaces and types only.
            rtf::insertRichText(cursor, rtf::readRtf(rtf));
        }
        const QString ours = directory.filePath("ours.rtf");
        QVERIFY(original.SaveFile(ours, platform::FileFormat::RichText));
        // AbiWord writes its own format and LibreOffice flat OpenDocument; the comparison below
        // picks the matching description.
        const QString converted
            = testsupport::convertedByOracle(path, ours, abiWord ? "abw" : "fodt");
        QVERIFY(!converted.isEmpty());
        QFile file(converted);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray theirs = file.readAll();

        // The reference is our reading of the saved file, not the original document. What the
        // writer left out is missing from both sides here, so catching that is up to the
        // round-trip tests.
        RichTextBox ourReading;
        QVERIFY(ourReading.LoadFile(ours, platform::FileFormat::RichText));
        // AbiWord's reading shows no capitals, hidden text, underline kinds, spacing, width or
        // languages; the documents given state no languages, which LibreOffice then takes from
        // its own default.
        testsupport::ReadingOptions options
            = abiWord ? testsupport::abiWordOptions()
                      : testsupport::ReadingOptions{.characterDetails = rtf.isEmpty()};
        // Unlike the character details, these are compared with AbiWord too, for the random
        // documents.
        options.paragraphDetails = rtf.isEmpty();
        // Cells are compared with LibreOffice only: AbiWord's reading of them is not described.
        options.cellDetails = rtf.isEmpty() && !abiWord;
        // Both sides are described under the same options, so a detail switched off is left out of
        // both and can't show up as a difference.
        QCOMPARE(abiWord ? testsupport::describedAbiWord(theirs, options)
                         : testsupport::describedFlatOdt(theirs, options),
                 testsupport::describedReading(rtf::richTextOf(*ourReading.document()), options));
    }

    // Read, written, read and written again, then a third time: the second and third files are
    // the same bytes, for every fixture.
    void writingIsStable_data()
    {
        QTest::addColumn<QString>("fixture");
        // The rows come from the directory itself: an RTF file placed in a folder one level below
        // is tested without a change here. Deeper folders aren't searched.
        const QDir fixtures(QStringLiteral(OSTREL_TEST_FIXTURES "/rtf"));
        for (const QString &folder : fixtures.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // Takes off ".rtf", which fixturePath puts back.
            for (const QString &file : QDir(fixtures.filePath(folder)).entryList({"*.rtf"}))
                QTest::newRow(qPrintable(folder + '/' + file)) << folder + '/' + file.chopped(4);
        }
    }

    void writingIsStable()
    {
        QFETCH(QString, fixture);
        QFile file(fixturePath(fixture));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // One full pass: read, put into a document, taken out again and written. The document is
        // new each time, so nothing but the bytes carries over to the next pass.
        const auto throughDocument = [](const QByteArray &rtf) {
            QTextDocument document;
            QTextCursor cursor(&document);
            rtf::insertRichText(cursor, rtf::readRtf(rtf));
            return rtf::writeRtf(rtf::richTextOf(document));
        };
        // The fixture may come from another program, so the first output isn't compared with it,
        // nor with the second.
        const QByteArray first = throughDocument(file.readAll());
        const QByteArray second = throughDocument(first);
        QCOMPARE(throughDocument(second), second);
    }

    // The empty paragraph before a table that starts the document or a cell is the table's own
    // start; when it has properties of its own they come back, and without any it stays the start.
    void paragraphBeforeATableRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        // A table at level two with cells a and b, then the end of the outer cell and row, then a
        // paragraph outside the table. It completes the document that the string below begins.
        const QByteArray nested
            = "\\pard\\intbl\\itap2 in a\\nestcell in b\\nestcell{\\*\\nesttableprops"
              "\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}"
              "\\pard\\intbl\\itap1\\cell\\row\\pard after\\par}";
        // The outer row has two cells. The first holds A and is closed; the second is still open,
        // so what is appended next is how that cell starts.
        const QByteArray cell = "{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell";
        QTest::newRow("centred, in a cell before a nested table")
            << cell + "\\pard\\intbl\\qc\\itap1\\par" + nested;
        QTest::newRow("right to left, in a cell before a nested table")
            << cell + "\\pard\\intbl\\rtlpar\\itap1\\par" + nested;
        // The counterpart to the two rows above: no paragraph is stated before the nested table,
        // so none may appear.
        QTest::newRow("none: a cell that starts with a nested table") << cell + nested;
        QTest::newRow("centred, at the document's start before a table")
            << QByteArray("{\\rtf1\\ansi\\pard\\qc\\par\\trowd\\cellx2000\\pard\\intbl A\\cell"
                          "\\row\\pard after\\par}");
    }

    void paragraphBeforeATableRoundTrips()
    {
        QFETCH(QByteArray, rtf);
        const auto throughDocument = [](const rtf::RichText &text) {
            QTextDocument document;
            QTextCursor cursor(&document);
            rtf::insertRichText(cursor, text);
            return rtf::richTextOf(document);
        };
        // Both results are taken from a document, so whatever a document changes on insertion
        // applies to both, and a difference must come from writing and reading. Text and
        // paragraphs are compared, not the formatting of runs.
        const rtf::RichText first = throughDocument(rtf::readRtf(rtf));
        const rtf::RichText second = throughDocument(rtf::readRtf(rtf::writeRtf(first)));
        QCOMPARE(second.text, first.text);
        QVERIFY(second.paragraphs == first.paragraphs);
    }

    // A paragraph's direction is saved as \\rtlpar or \\ltrpar and opens again as it was shown:
    // as the file stated it, or, where it stated none, as the paragraph's first strong character
    // has it. Left and right alignment keep their side of the page.
    void paragraphDirectionRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        // In the form of shownDirections, two words for each paragraph; the next column has the
        // form of statedDirections, one word for each.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("written");
        QTest::newRow("\\rtlpar with Latin text: right to left, at the right")
            << QByteArray("{\\rtf1\\rtlpar Latin}") << "rtl right"
            << "rtlpar";
        QTest::newRow("\\rtlpar\\qr: at the paragraph's end, the left")
            << QByteArray("{\\rtf1\\rtlpar\\qr \\u1513?\\u1500?}") << "rtl left"
            << "rtlpar";
        QTest::newRow("\\ltrpar with Latin text, as other word processors write it")
            << QByteArray("{\\rtf1\\ltrpar Latin}") << "ltr left"
            << "ltrpar";
        // \ltrpar holds over the first two paragraphs, Latin and Hebrew. \rtlpar then covers the
        // next two, the Latin one included, and \ltrpar\qr the last, so only that one is left to
        // right and at the right.
        QTest::newRow("\\ltrpar with Latin, Hebrew and Arabic paragraphs")
            << QByteArray("{\\rtf1\\ltrpar abc\\par \\u1513?\\par \\rtlpar \\u1513?\\par abc\\par "
                          "\\ltrpar\\qr \\u1605?}")
            << "ltr left ltr left rtl right rtl right ltr right"
            << "ltrpar ltrpar rtlpar rtlpar ltrpar";
        QTest::newRow("\\ltrpar with Arabic text stays left to right")
            << QByteArray("{\\rtf1\\ltrpar \\u1605?\\u1585?\\u1581?}") << "ltr left"
            << "ltrpar";
        QTest::newRow("\\ltrpar\\qr with Arabic text: at the right")
            << QByteArray("{\\rtf1\\ltrpar\\qr \\u1605?\\u1585?\\u1581?}") << "ltr right"
            << "ltrpar";
        // The file states no direction, but once it has been found from the text it is written
        // out.
        QTest::newRow("none, Hebrew text: right to left from the text")
            << QByteArray("{\\rtf1 \\u1513?\\u1500?\\u1493?\\u1501? abc}") << "rtl right"
            << "rtlpar";
        QTest::newRow("none, Arabic text")
            << QByteArray("{\\rtf1 \\u1605?\\u1585?\\u1581? abc}") << "rtl right"
            << "rtlpar";
        // Left to right found from the text is not written, so the saved paragraph again states
        // none. Compare the Hebrew and Arabic rows.
        QTest::newRow("none, Latin text then Hebrew")
            << QByteArray("{\\rtf1 abc \\u1513?\\u1500?}") << "ltr left"
            << "-";
        // Digits have no strong direction, so the search goes on to the first letter; the same
        // holds for the punctuation in the rows below.
        QTest::newRow("none, leading digits then Arabic")
            << QByteArray("{\\rtf1 2024 \\u1605?\\u1585?}") << "rtl right"
            << "rtlpar";
        QTest::newRow("none, leading punctuation then Hebrew")
            << QByteArray("{\\rtf1 (\"\\u1513?\\u1500?\")}") << "rtl right"
            << "rtlpar";
        QTest::newRow("none, leading digits and punctuation then Latin")
            << QByteArray("{\\rtf1 1. (abc)}") << "ltr left"
            << "-";
        QTest::newRow("none, digits alone") << QByteArray("{\\rtf1 2024}") << "ltr left"
                                            << "-";
        // The \pard before b clears both direction and centring, so b shows as left to right at
        // the left and is saved with no direction. The last \pard likewise drops \ltrpar and \qc
        // before \rtlpar\qj applies.
        QTest::newRow("\\pard ends \\rtlpar, centring holds either way")
            << QByteArray("{\\rtf1\\rtlpar\\qc a\\par\\pard b\\par\\ltrpar\\qc "
                          "\\u1605?\\par\\pard\\rtlpar\\qj c}")
            << "rtl center ltr left ltr center rtl justify"
            << "rtlpar - ltrpar rtlpar";
    }

    void paragraphDirectionRoundTrips()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, shown);
        QFETCH(QString, written);
        testsupport::TemporaryWorkingDirectory directory;
        QFile file(directory.filePath("opened.rtf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rtf);
        // Closing writes out what is still buffered, which LoadFile needs to see.
        file.close();
        RichTextBox original;
        QVERIFY(original.LoadFile(file.fileName(), platform::FileFormat::RichText));
        // Checked at three points: as shown after opening, as stated in the saved file, and as
        // shown after opening that. A failure thus tells whether opening, saving or reopening went
        // wrong.
        QCOMPARE(shownDirections(*original.document()), shown);

        const QString saved = directory.filePath("saved.rtf");
        QVERIFY(original.SaveFile(saved, platform::FileFormat::RichText));
        QFile savedFile(saved);
        QVERIFY(savedFile.open(QIODevice::ReadOnly));
        QCOMPARE(statedDirections(savedFile.readAll()), written);

        RichTextBox reopened;
        QVERIFY(reopened.LoadFile(saved, platform::FileFormat::RichText));
        QCOMPARE(shownDirections(*reopened.document()), shown);
    }

    void emptyDocumentRoundTrips()
    {
        RichTextBox original;
        RichTextBox copy;
        // Text to be replaced: without it, a setTextRTF that did nothing would pass.
        copy.setText("old");
        copy.setTextRTF(original.TextRTF());
        QCOMPARE(copy.Text(), QString());
    }

    // \par ends a paragraph while a newline separates two, so "a\n" is two paragraphs, the second
    // empty. That is where one too many or too few comes in easily. The last row has its empty
    // paragraph in front.
    void trailingEmptyParagraphsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a\\n") << "a\n";
        QTest::newRow("a\\n\\n") << "a\n\n";
        QTest::newRow("\\n") << "\n";
        QTest::newRow("\\na") << "\na";
    }

    void trailingEmptyParagraphsRoundTrip()
    {
        QFETCH(QString, text);
        RichTextBox original;
        original.setText(text);
        RichTextBox copy;
        copy.setTextRTF(original.TextRTF());
        // Compared with the text given and not with original.Text(), so a newline lost by setText
        // would be noticed as well.
        QCOMPARE(copy.Text(), text);
    }
};

// The class with Q_OBJECT is declared in this source file, so the code that moc generates for it
// has to be included after it.
QTEST_MAIN(RtfWriterTest)
#include "rtf_writer_test.moc"
