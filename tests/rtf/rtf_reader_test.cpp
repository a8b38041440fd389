/*
 * Feeds small RTF strings, fixture files and extreme inputs to the reader and checks the model it
 * returns: text, runs with their formats, paragraphs, lists, tables and pictures. Tests about text
 * compare plainText(), those about looks use formattingOf(), which turns a word's formatting into
 * one comparable line. Some tests also put the model into a QTextDocument and check what arrives
 * there. The last test reads its input in the smallest parts and requires the joined parts, and
 * the document built from them, to equal the result of one whole reading.
 */
#include "rtf/document_text.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_control_words.h"
#include "rtf/rtf_reader.h"
#include "support/document_structure.h"
#include "support/hostile_rtf.h"
#include "support/rich_document.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QImage>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

using rtf::CharacterFormat;
using rtf::ParagraphAlignment;
using rtf::plainText;
using rtf::RichText;

namespace {

// Takes the reader's default for bytes above 127 written literally, which codePages() shows to be
// the code page; literalTextAsUtf8() needs the other mode and so calls rtf::readRtf itself.
RichText read(const QByteArray &rtf)
{
    return rtf::readRtf(rtf);
}

// "bold+italic Arial 12pt #ff0000 center": the formatting of the first occurrence of word as a
// whole word, or the formattings of its parts joined by " | " when they differ.
QString formattingOf(const RichText &rich, const QString &word)
{
    // Without the Unicode option only ASCII letters would count as word characters, and a word
    // such as Zażółć, which ends in ć, would have no boundary before the space after it and not be
    // found. The word is escaped so that no character in it is taken as pattern syntax.
    const QRegularExpression whole("\\b" + QRegularExpression::escape(word) + "\\b",
                                   QRegularExpression::UseUnicodePropertiesOption);
    const qsizetype start = rich.text.indexOf(whole);
    if (start < 0)
        return "missing: " + word;
    QStringList descriptions;
    qsizetype runStart = 0;
    for (const auto &run : rich.runs) {
        const qsizetype runEnd = runStart + run.length;
        // Both ranges are half-open, so a run that only touches the word is left out. In "aa bb"
        // with runs of 3 and 2 characters, bb starts at 3: the first run ends at 3 and fails the
        // first test, the second spans 3 to 5 and passes.
        if (runEnd > start && runStart < start + word.size()) {
            const CharacterFormat &format = rich.formats[size_t(run.format)];
            QStringList flags;
            if (format.bold)
                flags << "bold";
            if (format.italic)
                flags << "italic";
            if (format.underline != rtf::Underline::None)
                flags << "underline";
            // The paragraph is the one that holds the first character shared by run and word,
            // found by counting the paragraph ends before it. A run may begin in an earlier
            // paragraph: if one run covers a, a paragraph end and left, then left starts at 2 and
            // one end lies before it, so the index is 1. Counting up to the run's start would give
            // 0.
            const QStringView before = QStringView(rich.text).first(std::max(start, runStart));
            const qsizetype paragraph
                = std::count_if(before.begin(), before.end(), rtf::isParagraphEnd);
            // All five values go into one arg() call, which fills the places in a single pass, so
            // a percent sign in a font name is not taken for a place. An empty font name and an
            // unset colour get words of their own, default and auto, so that a test can ask for
            // them.
            descriptions << QString("%1 %2 %3pt %4 %5")
                                .arg(flags.isEmpty() ? "regular" : flags.join('+'),
                                     format.font.name.isEmpty() ? "default" : format.font.name,
                                     QString::number(format.pointSize),
                                     format.color ? QColor(*format.color).name() : "auto",
                                     rtf::alignmentName(
                                         rich.paragraphs[size_t(paragraph)].alignment));
        }
        runStart = runEnd;
    }
    // Runs may differ in a property that is not described here and must still read as one
    // formatting. A formatting that returns after another is dropped too: bold, regular, bold
    // gives "bold | regular".
    descriptions.removeDuplicates();
    return descriptions.join(" | ");
}

// A JPEG of 4 × 3 pixels, in hex.
QByteArray jpegHex()
{
    return testsupport::encodedImage(testsupport::filledImage(4, 3, Qt::darkRed), "JPEG").toHex();
}

// A file that cannot be opened gives empty bytes; fixtures() checks for that before it compares.
QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The macro must be a string literal, as it is joined to "/rtf/" at compile time. Callers add the
// extension themselves, so one name serves for the .rtf file and the .txt beside it.
QString fixturePath(const QString &name)
{
    return QStringLiteral(OSTREL_TEST_FIXTURES "/rtf/") + name;
}

// A list item as the .txt files show it: marker, space, text.
const QRegularExpression theirListItem(R"(^\s*(•|◦|▪|\d+\.|[ivxlc]+\.|[A-Z]\.)\s+(.*)$)");
// A list marker that a file without lists writes as text, with a tab.
const QRegularExpression ourTextMarker(R"(^(•|\d+\.)\t)");

} // namespace

// Qt Test runs a slot whose name ends in _data first, then the slot it is named after once for
// each row added. QFETCH finds a value by the column's name and type, so both must match the
// addColumn call in the partner slot.
class RtfReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void text_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");

        // A backslash before a line end counts as \par, and CR LF after it as a single line end:
        // there is one break between c and d, not two.
        QTest::newRow("\\par and a backslash before a line end")
            << QByteArray("{\\rtf1 a\\par b\\\nc\\\r\nd}") << "a\nb\nc\nd";
        QTest::newRow("line ends in the markup are not text")
            << QByteArray("{\\rtf1 a\r\nb\rc\nd}") << "abcd";
        QTest::newRow("\\line, \\tab and a literal tab")
            << QByteArray("{\\rtf1 a\\line b\\tab c\td}") << "a\nb\tc\td";
        QTest::newRow("the last \\par adds no empty paragraph")
            << QByteArray("{\\rtf1 a\\par}") << "a";
        // \par ends a paragraph rather than parting two. Two of them give the paragraph a and an
        // empty one, shown as a single line feed; the end of the group opens no third.
        QTest::newRow("an empty paragraph before the last \\par stays")
            << QByteArray("{\\rtf1 a\\par\\par}") << "a\n";
        QTest::newRow("\\page and \\sect end a paragraph")
            << QByteArray("{\\rtf1 a\\page b\\sect c}") << "a\nb\nc";
        // At \page the paragraph after a is still empty, so neither \page nor \sect ends it, and b
        // goes into it.
        QTest::newRow("\\page at the start of a paragraph adds none")
            << QByteArray("{\\rtf1 a\\par\\page\\sect b}") << "a\nb";
        QTest::newRow("symbol words")
            << QByteArray("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}")
            << QString::fromUtf8("—–•‘’“”");
        QTest::newRow("control symbols \\~ \\- \\_")
            << QByteArray("{\\rtf1 a\\~b\\-c\\_d}") << QString::fromUtf8("a\u00a0b\u00adc\u2011d");
        QTest::newRow("escaped backslash and braces")
            << QByteArray("{\\rtf1 \\\\ \\{x\\}}") << "\\ {x}";
        // A hyphen belongs to a control word only where a digit follows, so in \i-y it ends the
        // word and is text.
        QTest::newRow("one space ends a control word, the next is text")
            << QByteArray("{\\rtf1 \\b  x\\b0\\i-y}") << " x-y";
        QTest::newRow("unknown words are ignored")
            << QByteArray("{\\rtf1 a\\foo42 b\\bar c}") << "abc";
        // The skipping follows nested braces: the inner group's closing brace does not end it, and
        // the \par inside ends no paragraph.
        QTest::newRow("unknown starred destination skipped whole")
            << QByteArray("{\\rtf1 a{\\*\\foo b{c}\\par}d}") << "ad";
        QTest::newRow("skipped destinations")
            << QByteArray("{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}"
                          "{\\header H}{\\footer F}{\\pict 0a0b}{\\object{\\objdata 00}}"
                          "a{\\*\\ftnsep x}b}")
            << "ab";
        // As LibreOffice numbers it.
        QTest::newRow("a note without its mark gets a numbered one")
            << QByteArray("{\\rtf1 a{\\footnote note}b}") << "a1b";
        // In the second field \fldrslt is starred. The star hides a destination only from a reader
        // that does not know the word, so the 7 still shows.
        QTest::newRow("a field shows its result only")
            << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} "
                          "{\\field{\\*\\fldinst PAGE}{\\*\\fldrslt 7}}}")
            << "link 7";
        QTest::newRow("\\upr shows its Unicode part")
            << QByteArray("{\\rtf1 {\\upr{ansi}{\\*\\ud{uni}}}}") << "uni";
        QTest::newRow("list markers kept as text where no list gives them")
            << QByteArray("{\\rtf1 {\\listtext\\bullet\\tab}one\\par{\\pntext 2.\\tab}two}")
            << QString::fromUtf8("•\tone\n2.\ttwo");
        // The first paragraph finds its list through \ls1, the override and list id 7, the second
        // through its own \pn group. As the list itself draws the markers, their text in \listtext
        // and \pntext must not stay as well.
        QTest::newRow("list markers left to the list")
            << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23}\\listid7}}"
                          "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
                          "{\\listtext\\bullet\\tab}\\ls1 one\\par"
                          "\\pard{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec}two}")
            << QString::fromUtf8("one\ntwo");
        // A table's cells as Text shows them: "\t" before each but the first of a row, "\n"
        // after the table, and an empty paragraph before a table that starts the document.
        QTest::newRow("a row defined, cells without \\intbl")
            << QByteArray("{\\rtf1 \\trowd\\cellx100\\cellx200 A\\cell B\\cell\\row "
                          "\\trowd C\\cell D\\cell\\row after}")
            << "\nA\tB\nC\tD\nafter";
        // The expected text from the left: the empty paragraph before the table; A and, after its
        // \par, an empty paragraph still in the cell; the tab before the second cell; B and its
        // empty paragraph; the line feed that ends the table; after.
        QTest::newRow("a paragraph that ends before \\cell stays, empty, in the cell")
            << QByteArray("{\\rtf1 {\\pard\\intbl A\\par}\\cell{\\pard\\intbl B\\par}\\cell"
                          "\\row{\\pard after\\par}}")
            << "\nA\n\tB\n\nafter";
        QTest::newRow("cells without any row definition, an empty one among them")
            << QByteArray("{\\rtf1 A\\cell\\cell C\\cell\\row}") << "\nA\t\tC\n";
        QTest::newRow("nested cells without an outer table")
            << QByteArray("{\\rtf1 A\\nestcell B\\nestcell\\nestrow C}") << "\nA\tB\nC";
        QTest::newRow("a table after a paragraph, text after it")
            << QByteArray("{\\rtf1 before\\par\\trowd\\cellx100\\pard\\intbl A\\cell\\row"
                          "\\pard after}")
            << "before\nA\nafter";
        // The outer row has the cell A and a cell that holds the nested table x, y with an empty
        // paragraph before and after it. \nonesttables is meant for readers without nested tables:
        // the \par in it must add nothing, or one more line feed would appear.
        QTest::newRow("a nested table") << QByteArray(
            "{\\rtf1 \\pard\\intbl A\\cell \\pard\\intbl\\itap2 x\\nestcell y\\nestcell"
            "{\\*\\nesttableprops\\trowd\\cellx50\\cellx100\\nestrow}"
            "{\\nonesttables\\par}\\pard\\intbl\\itap1\\cell\\row\\pard after}")
                                        << "\nA\t\nx\ty\n\nafter";
        // The three bytes after the space are an opening brace, a closing brace and a backslash.
        // Taken as markup they would open and close a group and make \b a control word; skipped as
        // data they leave the b as text.
        QTest::newRow("\\bin data is not text") << QByteArray("{\\rtf1 a\\bin3 {}\\b}") << "ab";
    }

    void text()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(plainText(read(rtf)), expected);
    }

    void unicode_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");

        QTest::newRow("a\\u160?c keeps the c")
            << QByteArray("{\\rtf1 a\\u160?c}") << QString::fromUtf8("a\u00a0c");
        QTest::newRow("\\uc0: nothing skipped")
            << QByteArray("{\\rtf1 \\uc0\\u233 c}") << QString::fromUtf8("éc");
        QTest::newRow("\\uc2 skips two hex escapes")
            << QByteArray("{\\rtf1 \\uc2\\u20320\\'c4\\'e3x}") << QString::fromUtf8("你x");
        // The space after \emdash belongs to that word and goes with it, so x follows é directly.
        QTest::newRow("a control word counts as one skipped character")
            << QByteArray("{\\rtf1 \\u233\\emdash x}") << QString::fromUtf8("éx");
        // Three characters are to be skipped but the group closes after one; the two left over are
        // dropped, not taken from bc.
        QTest::newRow("the skip stops at the end of the group")
            << QByteArray("{\\rtf1 {\\uc3\\u233 a}bc}") << QString::fromUtf8("ébc");
        QTest::newRow("\\uc belongs to its group")
            << QByteArray("{\\rtf1 {\\uc0 a}\\u233 bc}") << QString::fromUtf8("aéc");
        // A negative number stands for itself plus 65536: -3913 gives 61623, which is 0xF0B7,
        // -32768 gives 0x8000 and -1 gives 0xFFFF.
        QTest::newRow("negative values wrap to 16 bits")
            << QByteArray("{\\rtf1 \\u-3913?\\u-32768?\\u-1?}")
            << QString(QChar(0xF0B7)) + QChar(0x8000) + QChar(0xFFFF);
        QTest::newRow("values to 65535 are taken as they are")
            << QByteArray("{\\rtf1 \\u61623?\\u65533?}") << QString(QChar(0xF0B7)) + QChar(0xFFFD);
        // -10179 and -8704 plus 65536 are 0xD83D and 0xDE00, the two halves of one emoji. The
        // question mark after the first is its fallback and must not part them.
        QTest::newRow("surrogates written negative join")
            << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QString::fromUtf8("😀");
        QTest::newRow("surrogates written positive join")
            << QByteArray("{\\rtf1 \\u55357?\\u56832?}") << QString::fromUtf8("😀");
        QTest::newRow("surrogates under \\uc0 join")
            << QByteArray("{\\rtf1 \\uc0 \\u55357\\uc1 \\u56832\\'3f}") << QString::fromUtf8("😀");
        // A document's lone halves are written so, and come back as they were.
        QTest::newRow("a lone high half stays")
            << QByteArray("{\\rtf1 \\u55357?x}") << QChar(0xD83D) + QString("x");
        QTest::newRow("a lone low half stays")
            << QByteArray("{\\rtf1 x\\u56832?}") << "x" + QString(QChar(0xDE00));
        // The second high half cannot complete the first. The first stays alone and the second
        // takes the low half that follows.
        QTest::newRow("two high halves") << QByteArray("{\\rtf1 \\u55357?\\u55357?\\u56832?}")
                                         << QChar(0xD83D) + QString::fromUtf8("😀");
        QTest::newRow("\\u0 is the NUL a document held")
            << QByteArray("{\\rtf1 a\\u0?b}") << QString("a") + QChar(0) + "b";
        QTest::newRow("\\'00 is noise") << QByteArray("{\\rtf1 a\\'00b}") << QString("ab");
    }

    void unicode()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(plainText(read(rtf)), expected);
    }

    void codePages_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");

        QTest::newRow("1252 when nothing is said")
            << QByteArray("{\\rtf1 caf\\'e9 \\'80}") << QString::fromUtf8("café €");
        QTest::newRow("\\ansicpg1250")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1250 \\'b9\\'9c}") << QString::fromUtf8("ąś");
        QTest::newRow("\\ansicpg1251")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0}") << QString::fromUtf8("Пр");
        QTest::newRow("\\ansicpg1253")
            << QByteArray("{\\rtf1\\ansicpg1253 \\'e1}") << QString::fromUtf8("α");
        QTest::newRow("\\ansicpg1254")
            << QByteArray("{\\rtf1\\ansicpg1254 \\'fd}") << QString::fromUtf8("ı");
        QTest::newRow("\\ansicpg1255")
            << QByteArray("{\\rtf1\\ansicpg1255 \\'f9}") << QString::fromUtf8("ש");
        QTest::newRow("\\ansicpg1256")
            << QByteArray("{\\rtf1\\ansicpg1256 \\'c7}") << QString::fromUtf8("ا");
        QTest::newRow("\\ansicpg1257")
            << QByteArray("{\\rtf1\\ansicpg1257 \\'e0}") << QString::fromUtf8("ą");
        QTest::newRow("\\ansicpg1258")
            << QByteArray("{\\rtf1\\ansicpg1258 \\'e0}") << QString::fromUtf8("à");
        QTest::newRow("\\ansicpg874")
            << QByteArray("{\\rtf1\\ansicpg874 \\'a1}") << QString::fromUtf8("ก");
        QTest::newRow("\\ansicpg932 double byte")
            << QByteArray("{\\rtf1\\ansicpg932 \\'82\\'a0}") << QString::fromUtf8("あ");
        // In code page 932 the byte of a backslash is also a valid second byte, so a decoder that
        // looked at bytes alone would join 0x83 to it. Here the backslash comes from an escape of
        // its own, and the lead byte becomes U+FFFD by itself.
        QTest::newRow("932 lead before a backslash pairs with nothing")
            << QByteArray("{\\rtf1\\ansicpg932 \\'83\\\\x}") << QString::fromUtf8("\uFFFD\\x");
        // An opening brace is a valid second byte in 932 as well, yet it must open its group;
        // otherwise the brace after x would close the document's group.
        QTest::newRow("932 lead before a brace pairs with nothing")
            << QByteArray("{\\rtf1\\ansicpg932 \\'83{x}") << QString::fromUtf8("\uFFFDx");
        QTest::newRow("932 raw double-byte text")
            << QByteArray("{\\rtf1\\ansicpg932 \x82\xa0\x82\xa2}") << QString::fromUtf8("あい");
        QTest::newRow("\\ansicpg936")
            << QByteArray("{\\rtf1\\ansicpg936 \\'c4\\'e3}") << QString::fromUtf8("你");
        QTest::newRow("\\ansicpg949")
            << QByteArray("{\\rtf1\\ansicpg949 \\'b0\\'a1}") << QString::fromUtf8("가");
        QTest::newRow("\\ansicpg950")
            << QByteArray("{\\rtf1\\ansicpg950 \\'a4\\'a4}") << QString::fromUtf8("中");
        QTest::newRow("\\mac") << QByteArray("{\\rtf1\\mac caf\\'8e}") << QString::fromUtf8("café");
        QTest::newRow("\\pc") << QByteArray("{\\rtf1\\pc caf\\'82}") << QString::fromUtf8("café");
        QTest::newRow("\\ansicpg0 falls back to 1252")
            << QByteArray("{\\rtf1\\ansicpg0 caf\\'e9}") << QString::fromUtf8("café");
        QTest::newRow("a nonsense code page falls back to 1252")
            << QByteArray("{\\rtf1\\ansicpg99999 caf\\'e9}") << QString::fromUtf8("café");
        // One byte read three times: 0xE9 is é in the default font, й under \fcharset204 and é
        // again after \f0, so the code page follows the font in force and not the last entry of
        // the table.
        QTest::newRow("the font's \\fcharset wins over \\ansicpg")
            << QByteArray("{\\rtf1\\ansicpg1252{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}}"
                          "\\'e9\\f1\\'e9\\f0\\'e9}")
            << QString::fromUtf8("éйé");
        // 0xE1 is α in 1253 and б in 1251, the page that charset 204 stands for, so the letter
        // tells which word was followed.
        QTest::newRow("the font's \\cpg wins over \\fcharset")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset204\\cpg1253 G;}}\\f0\\'e1}")
            << QString::fromUtf8("α");
        QTest::newRow("a default-charset font uses \\ansicpg")
            << QByteArray("{\\rtf1\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 A;}}\\f0\\'cf}")
            << QString::fromUtf8("П");
        QTest::newRow("the default font's charset")
            << QByteArray("{\\rtf1\\deff1{\\fonttbl{\\f1\\fcharset161 G;}}\\'e1}")
            << QString::fromUtf8("α");
        QTest::newRow("raw bytes decode in the code page too")
            << QByteArray("{\\rtf1\\ansicpg1251 \xcf\xf0}") << QString::fromUtf8("Пр");
    }

    void codePages()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(plainText(read(rtf)), expected);
    }

    void fontNamesDecodeInTheirCodePage()
    {
        // The names are written as hex escapes in two charsets within one font table, one of them
        // double-byte, so each must be decoded by the \fcharset of its own entry.
        const RichText rich = read("{\\rtf1{\\fonttbl{\\f0\\fcharset204 \\'cf\\'f0 Sans;}"
                                   "{\\f1\\fcharset128 \\'82\\'a0;}}\\f0 a \\f1 b}");
        QCOMPARE(formattingOf(rich, "a"), QString::fromUtf8("regular Пр Sans 12pt auto left"));
        QCOMPARE(formattingOf(rich, "b"), QString::fromUtf8("regular あ 12pt auto left"));
    }

    void formatting_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("expected");

        // The prefix leaves the outer group open, so each row adds its text and the closing brace.
        // Without \deff font 0, Times, comes out as the default. In the colour table the empty
        // entry before the first semicolon is 0, the automatic colour, which makes red 1 and blue
        // 2.
        const QByteArray tables = "{\\rtf1{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Arial;}}"
                                  "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
        QTest::newRow("\\b then \\b0") << tables + "\\b bold \\b0 plain}"
                                       << "bold"
                                       << "bold Times 12pt auto left";
        QTest::newRow("after \\b0") << tables + "\\b bold \\b0 plain}"
                                    << "plain"
                                    << "regular Times 12pt auto left";
        QTest::newRow("\\i and \\i0") << tables + "\\i it \\i0 up}"
                                      << "it"
                                      << "italic Times 12pt auto left";
        QTest::newRow("\\ul") << tables + "\\ul under \\ulnone no}"
                              << "under"
                              << "underline Times 12pt auto left";
        QTest::newRow("\\ulnone ends underline") << tables + "\\ul under \\ulnone no}"
                                                 << "no"
                                                 << "regular Times 12pt auto left";
        QTest::newRow("\\ul0 ends underline") << tables + "\\ul under \\ul0 no}"
                                              << "no"
                                              << "regular Times 12pt auto left";
        QTest::newRow("\\uldb is underline") << tables + "\\uldb double}"
                                             << "double"
                                             << "underline Times 12pt auto left";
        QTest::newRow("\\ulc is only the underline colour") << tables + "\\ulc1 plain}"
                                                            << "plain"
                                                            << "regular Times 12pt auto left";
        QTest::newRow("a group restores formatting") << tables + "{\\b\\i\\f1 in} out}"
                                                     << "out"
                                                     << "regular Times 12pt auto left";
        QTest::newRow("inside the group") << tables + "{\\b\\i\\f1 in} out}"
                                          << "in"
                                          << "bold+italic Arial 12pt auto left";
        // \plain also takes back font, size and colour: the word is in Times again at 12 pt, the
        // size the reader uses where no \fs is given.
        QTest::newRow("\\plain resets the character formatting")
            << tables + "\\b\\i\\ul\\f1\\fs40\\cf1 x \\plain plain}"
            << "plain"
            << "regular Times 12pt auto left";
        // 21 half points are 10.5 pt, so the size cannot be kept as a whole number of points.
        QTest::newRow("\\fs is in half points") << tables + "\\fs21 small}"
                                                << "small"
                                                << "regular Times 10.5pt auto left";
        QTest::newRow("\\cf picks from the colour table") << tables + "\\cf1 red \\cf2 blue}"
                                                          << "blue"
                                                          << "regular Times 12pt #0000ff left";
        QTest::newRow("\\cf0 is the automatic colour") << tables + "\\cf1 red \\cf0 auto}"
                                                       << "auto"
                                                       << "regular Times 12pt auto left";
        // Entry 0 is a real colour here instead of the empty automatic one, so \cf0 means red.
        QTest::newRow("a colour table without the empty first entry")
            << QByteArray("{\\rtf1{\\colortbl\\red255\\green0\\blue0;\\red0\\green0\\blue0;}"
                          "\\cf0 red \\cf1 black}")
            << "red"
            << "regular default 12pt #ff0000 left";
        QTest::newRow("a last colour without its semicolon")
            << QByteArray("{\\rtf1{\\colortbl;\\red0\\green128\\blue0}\\cf1 green}") << "green"
            << "regular default 12pt #008000 left";
        QTest::newRow("an unknown colour is automatic") << tables + "\\cf9 x}"
                                                        << "x"
                                                        << "regular Times 12pt auto left";
        QTest::newRow("fonts without braces of their own")
            << QByteArray("{\\rtf1{\\fonttbl\\f0\\froman Times;\\f1\\fswiss Arial;}\\f1 x}") << "x"
            << "regular Arial 12pt auto left";
        QTest::newRow("a font without its semicolon")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Times}{\\f1 Arial}}\\f1 x}") << "x"
            << "regular Arial 12pt auto left";
        QTest::newRow("\\falt is not part of the name")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Liberation Serif{\\*\\falt Times};}}\\f0 x}")
            << "x"
            << "regular Liberation Serif 12pt auto left";
        QTest::newRow("\\deff names the default font")
            << QByteArray("{\\rtf1\\deff1{\\fonttbl{\\f0 Times;}{\\f1 Arial;}}x}") << "x"
            << "regular Arial 12pt auto left";
        QTest::newRow("an unknown font is the default font") << tables + "\\f7 x}"
                                                             << "x"
                                                             << "regular Times 12pt auto left";
        // Left open like the prefix above. In the rows that use it \af1, \afs18 and \ab give a
        // second set of properties, font 1, 9 pt and bold, beside the plain ones; \dbch or \loch
        // before the text chooses the set.
        const QByteArray eastAsian = "{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1 Noto;}}\\f0\\fs24 ";
        QTest::newRow("LibreOffice's East Asian text: \\dbch takes \\ab \\af \\afs")
            << eastAsian + "a {\\dbch\\af1\\afs18\\ab\\dbch \\u20013?} b}"
            << QString::fromUtf8("中") << "bold Noto 9pt auto left";
        QTest::newRow("\\loch leaves the associated properties")
            << eastAsian + "{\\dbch\\af1\\afs18\\ab\\loch x}}"
            << "x"
            << "regular Times 12pt auto left";
        // With no \af, \afs or \ab given, East Asian text must keep the plain properties, here
        // bold Times at 12 pt, and not lose them to defaults.
        QTest::newRow("\\dbch without associated properties") << eastAsian + "{\\b\\dbch y}}"
                                                              << "y"
                                                              << "bold Times 12pt auto left";
        QTest::newRow("\\qc") << tables + "\\qc mid\\par}"
                              << "mid"
                              << "regular Times 12pt auto center";
        QTest::newRow("\\qr") << tables + "\\qr right}"
                              << "right"
                              << "regular Times 12pt auto right";
        QTest::newRow("\\qj") << tables + "\\qj full}"
                              << "full"
                              << "regular Times 12pt auto justify";
        QTest::newRow("\\pard resets the alignment") << tables + "\\qc a\\par\\pard left}"
                                                     << "left"
                                                     << "regular Times 12pt auto left";
        // The paragraph takes its alignment when it ends: \qr comes after the text but before \par
        // and wins over \qc.
        QTest::newRow("alignment in force at the \\par counts") << tables + "\\qc late\\qr\\par}"
                                                                << "late"
                                                                << "regular Times 12pt auto right";
    }

    void formatting()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, word);
        QFETCH(QString, expected);
        QCOMPARE(formattingOf(read(rtf), word), expected);
    }

    void hostileInputs_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<std::optional<QString>>("expected");
        // A hostile case may state the text it must give. The extreme parameters below have none,
        // and their empty optional leaves the checks that hold for any input.
        for (const testsupport::HostileRtf &hostile : testsupport::hostileRtfCases())
            QTest::newRow(hostile.name) << hostile.rtf << hostile.text;
        for (const testsupport::ExtremeParameterRtf &extreme : testsupport::extremeParameterCases())
            QTest::newRow(extreme.name.constData()) << extreme.rtf << std::optional<QString>();
    }

    // Each loads, into the model and into a document, with output no larger than the input.
    void hostileInputs()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(std::optional<QString>, expected);

        const RichText rich = read(rtf);
        // Text and runs are bounded by the input's size, and formats by the runs, so a short file
        // cannot make the model grow out of proportion.
        QVERIFY(rich.text.size() <= rtf.size());
        QVERIFY(rich.runs.size() <= size_t(rtf.size()));
        QVERIFY(rich.formats.size() <= rich.runs.size());
        // There is one paragraph more than there are paragraph ends: a text with one end has two,
        // an empty text has one. formattingOf() relies on this when it uses a count of ends as an
        // index.
        QCOMPARE(
            rich.paragraphs.size(),
            size_t(std::count_if(rich.text.begin(), rich.text.end(), rtf::isParagraphEnd) + 1));
        if (expected)
            QCOMPARE(plainText(rich), *expected);

        QTextDocument document;
        QTextCursor cursor(&document);
        rtf::insertRichText(cursor, rich);
        // characterCount() includes the end of the last block, which the model's text does not
        // hold, hence the 1. Apart from that both must be equally long, so that positions in one
        // fit the other.
        QCOMPARE(document.characterCount(), int(rich.text.size()) + 1);
    }

    // Two right edges are given, yet the expected widths hold one column, as wide as the default
    // text width. The first two pairs are the ends of the int range, where taking one edge from
    // the other unclamped would overflow: 2147483647 minus -2147483648 is 4294967295.
    void extremeCellRightsGiveWidthsInRange_data()
    {
        QTest::addColumn<QByteArray>("rights");
        QTest::addColumn<std::vector<int>>("widths");
        QTest::newRow("\\cellx-2147483648 then \\cellx2147483647")
            << QByteArray("\\cellx-2147483648\\cellx2147483647")
            << std::vector<int>{rtf::defaultTextWidthTwips};
        QTest::newRow("\\cellx2147483647 then \\cellx-2147483648")
            << QByteArray("\\cellx2147483647\\cellx-2147483648")
            << std::vector<int>{rtf::defaultTextWidthTwips};
        QTest::newRow("\\cellx of 1000 digits after \\cellx-1")
            << "\\cellx-1\\cellx" + QByteArray(1000, '9')
            << std::vector<int>{rtf::defaultTextWidthTwips};
    }

    // The right edges are clamped before one is taken from the next; a table that wide is as
    // wide as the text.
    void extremeCellRightsGiveWidthsInRange()
    {
        QFETCH(QByteArray, rights);
        QFETCH(std::vector<int>, widths);
        const RichText rich
            = read("{\\rtf1\\ansi\\trowd" + rights + "\\pard\\intbl a\\cell b\\cell\\row}");
        QCOMPARE(rich.tables.size(), size_t(1));
        QCOMPARE(rich.tables[0].columnWidths, widths);
    }

    void fixtures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("LibreOffice formatting") << "libreoffice/formatting";
        QTest::newRow("AbiWord formatting") << "abiword/formatting";
        QTest::newRow("pandoc formatting") << "pandoc/formatting";
        QTest::newRow("hand-written: Polish in code page 1250")
            << "hand-written/polish-in-code-page-1250";
        QTest::newRow("LibreOffice structure") << "libreoffice/structure";
        QTest::newRow("AbiWord structure") << "abiword/structure";
        QTest::newRow("pandoc structure") << "pandoc/structure";
        QTest::newRow("LibreOffice rich structure") << "libreoffice/rich-structure";
        QTest::newRow("LibreOffice paragraphs") << "libreoffice/paragraphs";
        QTest::newRow("hand-written: structure, notes and Arabic")
            << "hand-written/structure-notes-and-arabic";
        QTest::newRow("LibreOffice characters, hidden text too") << "libreoffice/characters";
    }

    // The text, as the control shows it, must match the other word processor's, line by line and
    // character by character, except for the layout of lists, tables and pictures: the .txt
    // gives each list item's marker, indented, and each cell a line, where our list items are
    // their text, a table row is a line with its cells split by tabs, and a picture is one
    // character. So list lines must be the item's text (or the marker and text that a file
    // without lists writes), and the table's cells must come in order.
    void fixtures()
    {
        QFETCH(QString, name);
        const QByteArray rtf = fileContents(fixturePath(name + ".rtf"));
        QVERIFY(!rtf.isEmpty());
        QString expected = QString::fromUtf8(fileContents(fixturePath(name + ".txt")));
        // The .txt comes from LibreOffice, which gives each space of a run of spaces as a
        // six-per-em space and a space.
        expected.replace(QString::fromUtf8("\u2006 "), " ");
        // The .txt ends each paragraph with a line end; Text separates them.
        expected.chop(1);
        QTextDocument document;
        QTextCursor cursor(&document);
        rtf::insertRichText(cursor, read(rtf));
        const QString actual = rtf::documentText(document).remove(QChar(rtf::imageMark));
        // Only names with structure in them get the looser comparison below; the rest must match
        // whole, empty lines and tabs included.
        if (!name.contains("structure")) {
            QCOMPARE(actual, expected);
            return;
        }

        QStringList expectedLines = expected.split(u'\n');
        QStringList actualLines;
        for (const QString &line : actual.split(u'\n')) {
            // A row's cells become lines of their own, as in the .txt. A marker written as text is
            // followed by a tab too, and splitting there would part it from its item: a bullet, a
            // tab and "one" stay one line, while A, a tab and B become two.
            if (ourTextMarker.match(line).hasMatch())
                actualLines << line;
            else
                actualLines << line.split(u'\t');
        }
        // Empty cells and the empty paragraphs around tables give empty lines that the two layouts
        // need not place alike, so they are dropped on both sides.
        expectedLines.removeAll(QString());
        actualLines.removeAll(QString());
        QCOMPARE(actualLines.size(), expectedLines.size());
        for (qsizetype i = 0; i < expectedLines.size(); ++i) {
            const QRegularExpressionMatch item = theirListItem.match(expectedLines[i]);
            if (item.hasMatch())
                QVERIFY2(actualLines[i] == item.captured(2) || actualLines[i] == expectedLines[i],
                         qPrintable(actualLines[i]));
            else
                QCOMPARE(actualLines[i], expectedLines[i]);
        }
    }

    // Lists, tables, pictures and character properties become what QTextDocument has for them.
    void fixtureStructure_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("LibreOffice rich structure")
            << "libreoffice/rich-structure"
            << QStringList{"strike: struck out words",
                           "super: 2",
                           "sub: 2",
                           "background #ffff00: highlighted phrase",
                           "background #c0e0ff: shaded phrase",
                           "link https://example.org/docs?a=1&b=2: the documentation",
                           "list disc 0: Apple",
                           "list disc 1: Nested kiwi",
                           "list disc 0: Pear",
                           "list decimal 0: First step",
                           "list decimal 0: Second step",
                           "table 2x2",
                           "cell 0,0: North west",
                           "cell 0,1: North east",
                           "cell 1,0: South west",
                           "cell 1,1: South east",
                           "image 480x360"};
        QTest::newRow("hand-written: structure, notes and Arabic")
            << "hand-written/structure-notes-and-arabic"
            << QStringList{"strike: struck",
                           "strike: doubled",
                           "super: 3",
                           "sub: 2",
                           "super: 1",
                           "super: i",
                           "background #ffff00: yellow",
                           "background #cce8cf: green",
                           "link http://www.example.com/word: Word link",
                           "link #_Toc1: inside",
                           "list disc 0: Bullet one",
                           "list lower-roman 1: Roman under it",
                           "list decimal 0: Numbered one",
                           "list decimal 0: Numbered two",
                           "list disc 0: Old-style bullet",
                           "list upper-alpha 0: Old-style letter",
                           "table 2x2",
                           "cell 0,0: Top left",
                           "cell 1,1: Nest:",
                           "table 1x2",
                           "cell 0,0: in a",
                           "cell 0,1: in b",
                           "image 135x90",
                           "image 240x180"};
    }

    void fixtureStructure()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        QTextDocument document;
        QTextCursor cursor(&document);
        rtf::insertRichText(cursor, read(fileContents(fixturePath(name + ".rtf"))));
        const QStringList structure = testsupport::documentStructure(document);
        // Only presence is checked: the structure may hold further lines, and neither order nor
        // repeats count.
        for (const QString &line : expected)
            QVERIFY2(structure.contains(line),
                     qPrintable(line + "\nnot in\n" + structure.join('\n')));
        // Each list's items count on in one QTextList: both numbered items are in the same one.
        QSet<const QTextList *> lists;
        // Picks the numbered items of either fixture by their text, "Numbered one" and "Numbered
        // two" or "First step" and "Second step", and collects the lists they belong to. Two
        // separate lists would each start counting at 1.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (block.text().startsWith(QLatin1String("Numbered"))
                || block.text().endsWith(" step"))
                lists.insert(block.textList());
        }
        QCOMPARE(lists.size(), 1);
    }

    // PNG and JPEG pictures, in hex or \bin, at their goal size scaled; other kinds, and
    // pictures larger than 64 MB decoded, skipped.
    void pictures_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("images"); // kind and size in twips of each, "" for none

        const QByteArray png = testsupport::smallPng();
        const QByteArray hex = png.toHex();
        // 4200 × 4000 pixels: 67 MB decoded, though the PNG is small.
        QImage hugeImage(4200, 4000, QImage::Format_RGB32);
        // A new QImage's pixels are undefined, so they are filled; a single colour also packs into
        // a small PNG. At 4 bytes a pixel the image comes to 67,200,000 bytes, over 64 MB even
        // when that is counted as 67,108,864.
        hugeImage.fill(Qt::white);
        QByteArray huge;
        QBuffer hugeBuffer(&huge);
        hugeBuffer.open(QIODevice::WriteOnly);
        hugeImage.save(&hugeBuffer, "PNG");
        // The scales are per cent: 600 × 50 / 100 is 300 and 450 × 200 / 100 is 900.
        QTest::newRow("PNG in hex, goal size scaled")
            << "{\\rtf1 a{\\pict\\pngblip\\picwgoal600\\pichgoal450\\picscalex50\\picscaley200 "
                   + hex + "}b}"
            << "png 300x900";
        // The number after \bin must be the exact count of raw bytes, and one space ends it; the
        // PNG data may hold braces and backslashes that are not markup.
        QTest::newRow("PNG as \\bin, its pixels as the size")
            << "{\\rtf1 a{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png + "}b}"
            << "png 60x45";
        // The picture is written twice, for different kinds of reader, and must show once: the
        // text has a single mark between a and b.
        QTest::newRow("JPEG inside \\shppict, its metafile fallback skipped")
            << "{\\rtf1 a{\\*\\shppict{\\pict\\jpegblip\\picwgoal100\\pichgoal50 " + jpegHex()
                   + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}b}"
            << "jpeg 100x50";
        QTest::newRow("a metafile is skipped")
            << QByteArray("{\\rtf1 a{\\pict\\wmetafile8\\picwgoal100\\pichgoal50 0100090000}b}")
            << "";
        // The data is a valid PNG, but \emfblip says otherwise: the declared kind decides, not the
        // bytes.
        QTest::newRow("an EMF is skipped") << "{\\rtf1 a{\\pict\\emfblip " + hex + "}b}"
                                           << "";
        QTest::newRow("larger than 64 MB decoded")
            << "{\\rtf1 a{\\pict\\pngblip " + huge.toHex() + "}b}"
            << "";
        QTest::newRow("data that is no PNG")
            << QByteArray("{\\rtf1 a{\\pict\\pngblip 0102030405}b}") << "";
    }

    void pictures()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, images);
        const RichText rich = read(rtf);
        QStringList shown;
        for (const rtf::Image &image : rich.images) {
            shown << QString("%1 %2x%3")
                         .arg(image.kind == rtf::ImageKind::Png ? "png" : "jpeg")
                         .arg(image.widthTwips)
                         .arg(image.heightTwips);
        }
        QCOMPARE(shown.join(", "), images);
        // A picture stands in the text as U+FFFC. A skipped one must leave no mark behind, or
        // marks and images would no longer pair up.
        QCOMPARE(plainText(rich), images.isEmpty() ? QString("ab") : QString("a\uFFFCb"));
    }

    // A half waiting for its partner must not take the formatting of what follows it: the
    // round-trip fuzzer found a second read that moved a lone half into the next run.
    void aLoneSurrogateHalfKeepsTheFormatItWasReadIn_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("boldness");
        // -10119 plus 65536 is 0xD879, a high half, so two of them cannot join. The first is still
        // waiting when its group closes and must be stored as bold before the formatting changes
        // back.
        QTest::newRow("{\\b half} half")
            << QByteArray("{\\rtf1 {\\b \\u-10119?}\\u-10119?}") << "bold regular";
        QTest::newRow("half \\b half")
            << QByteArray("{\\rtf1 \\u-10119?\\b \\u-10119?}") << "regular bold";
        QTest::newRow("a pair still joins")
            << QByteArray("{\\rtf1 \\b \\u-10179?\\u-8704?}") << "bold";
    }

    void aLoneSurrogateHalfKeepsTheFormatItWasReadIn()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, boldness);
        const RichText rich = read(rtf);
        QStringList runs;
        for (const auto &run : rich.runs)
            runs << (rich.formats[size_t(run.format)].bold ? "bold" : "regular");
        QCOMPARE(runs.join(' '), boldness);
    }

    // Each fault shown by a minimal input, with what another reader takes from it: the text and
    // the formatting of one word ("" where only the text matters).
    void readerFaults_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("formatting");

        const QByteArray deep(5000, '{');
        const QByteArray deepEnd(5000, '}');
        // 0x93 starts a double-byte character in 932. If the closing brace were taken as its
        // second byte, the bold group would stay open and rest would be bold.
        QTest::newRow("1: a double-byte lead before } leaves the brace its meaning")
            << QByteArray("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 G;}}\\f0 {\\b "
                          "\\'93}rest}")
            << QString::fromUtf8("\uFFFDrest") << "rest"
            << "regular G 12pt auto left";
        QTest::newRow("1: a double-byte lead before a control word leaves the word")
            << QByteArray("{\\rtf1\\ansi\\ansicpg932 A\\'93\\par B}")
            << QString::fromUtf8("A\uFFFD\nB") << ""
            << "";
        // In 1251 the same bytes would give й and Ђ, so é and € show that the font's charset won
        // over the document's code page.
        QTest::newRow("2: \\fcharset0 is Windows-1252 whatever \\ansicpg says")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}"
                          "{\\f1\\fcharset0 Arial;}}\\f1 caf\\'e9 \\'80}")
            << QString::fromUtf8("café €") << ""
            << "";
        // In the symbol font the byte is added to 0xF000: a, which is 0x61, gives U+F061. Arial
        // with the same charset is no symbol font, so its a stays a letter and 0xCF is read in the
        // document's 1251 as П.
        QTest::newRow("2: \\fcharset2 gives U+F0xx only in a symbol font")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset2 Symbol;}"
                          "{\\f1\\fcharset2 Arial;}}\\f0 a\\'b7\\f1 a\\'cf}")
            << QString::fromUtf8("\uF061\uF0B7aП") << ""
            << "";
        // Two sets of properties are given and the script of the text picks one. \afs32 is 16 pt,
        // so the Arabic letters come out in bold Tahoma; the row after this has the same markup
        // with Latin letters and gets Arial at 12 pt.
        QTest::newRow("3: after \\rtlch the associated properties make Arabic bold 16 pt")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Tahoma;}}"
                          "{\\rtlch\\af1\\ab\\afs32 \\ltrch\\f0\\fs24 \\u1605?\\u1585?\\u1581?} x}")
            << QString::fromUtf8("مرح x") << QString::fromUtf8("مرح")
            << "bold Tahoma 16pt auto left";
        QTest::newRow("3: Latin text keeps its own properties beside them")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Tahoma;}}"
                          "{\\rtlch\\af1\\ab\\afs32 \\ltrch\\f0\\fs24 latin}}")
            << "latin"
            << "latin"
            << "regular Arial 12pt auto left";
        QTest::newRow("4: \\ql in a right-to-left paragraph is its start, the right")
            << QByteArray("{\\rtf1\\rtlpar\\ql start\\par\\pard\\rtlpar\\qr end\\par\\pard plain}")
            << "start\nend\nplain"
            << "start"
            << "regular default 12pt auto right";
        QTest::newRow("4: \\qr in a right-to-left paragraph is its end, the left")
            << QByteArray("{\\rtf1\\rtlpar\\ql start\\par\\pard\\rtlpar\\qr end\\par\\pard plain}")
            << "start\nend\nplain"
            << "end"
            << "regular default 12pt auto left";
        QTest::newRow("5: a paragraph property in a group that closes before \\par holds")
            << QByteArray("{\\rtf1 {\\qc centred}\\par after}") << "centred\nafter"
            << "centred"
            << "regular default 12pt auto center";
        QTest::newRow("5: and ends with its paragraph")
            << QByteArray("{\\rtf1 {\\qc centred}\\par after}") << "centred\nafter"
            << "after"
            << "regular default 12pt auto left";
        // 128512 lies above 65535 and -40000 below -32768. Neither makes a character, so the
        // question mark, which would otherwise be skipped, is the text.
        QTest::newRow("6: \\u beyond 16 bits is no character: the fallback shows")
            << QByteArray("{\\rtf1 a\\u128512?b\\u-40000?c}") << "a?b?c"
            << ""
            << "";
        QTest::newRow("7: control characters from escapes are dropped, a tab kept")
            << QByteArray("{\\rtf1 a\\'04b\\'1fc\\'0bd\\u12?e\\'09f}") << "abcde\tf"
            << ""
            << "";
        QTest::newRow("8: font names are trimmed when \\colortbl starts in the font table")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0  Arial ;}\\colortbl;}\\f0 text}") << "text"
            << "text"
            << "regular Arial 12pt auto left";
        // At this depth the font table must still be recognised, or its "A;" would show as text.
        QTest::newRow("8: destinations come back past 4096 nested groups")
            << QByteArray("{\\rtf1 " + deep + "{\\fonttbl{\\f0 A;}}after" + deepEnd + "}")
            << "after"
            << ""
            << "";
    }

    void readerFaults()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(QString, formatting);
        const RichText rich = read(rtf);
        QCOMPARE(plainText(rich), text);
        // An empty word marks a row where only the text is checked.
        if (!word.isEmpty())
            QCOMPARE(formattingOf(rich, word), formatting);
    }

    void fixtureFormatting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("expected");

        for (const QString source : {"libreoffice", "abiword"}) {
            const QString file = source + "/formatting";
            // Names each row after both the program and the phrase, as the same phrases are looked
            // up in two files and the names should differ.
            const auto row = [&](const char *word, const QString &expected) {
                QTest::addRow("%s: %s", qPrintable(source), word) << file << word << expected;
            };
            const QString body = "Liberation Serif";
            // AbiWord's colour table has no automatic entry: its text is black.
            const QString black = source == "abiword" ? "#000000" : "auto";
            row("Plain opening", "regular DejaVu Sans 12pt " + black + " left");
            row("Bold centred title", "bold " + body + " 12pt " + black + " center");
            row("Italic, right aligned", "italic " + body + " 12pt " + black + " right");
            row("bold", "bold " + body + " 12pt " + black + " left");
            row("underlined", "underline " + body + " 12pt " + black + " left");
            row("bold italic", "bold+italic " + body + " 12pt " + black + " left");
            row("red", "regular " + body + " 12pt #ff0000 left");
            row("blue", "regular " + body + " 12pt #0000ff left");
            row("serif 18", "regular DejaVu Serif 18pt " + black + " left");
            row("mono 9", "regular DejaVu Sans Mono 9pt " + black + " left");
        }
        const QString pandoc = "pandoc/formatting";
        QTest::newRow("pandoc: bold") << pandoc << "Bold centred title"
                                      << "bold Helvetica 12pt auto left";
        QTest::newRow("pandoc: bold italic") << pandoc << "bold italic"
                                             << "bold+italic Helvetica 12pt auto left";
        QTest::newRow("pandoc: underlined") << pandoc << "underlined"
                                            << "underline Helvetica 12pt auto left";
        const QString polish = "hand-written/polish-in-code-page-1250";
        QTest::newRow("Polish in code page 1250: plain")
            << polish << QString::fromUtf8("Zażółć") << "regular Calibri 11pt auto left";
        QTest::newRow("Polish in code page 1250: italic")
            << polish << QString::fromUtf8("gęślą") << "italic Calibri 11pt auto left";
        QTest::newRow("Polish in code page 1250: right blue bold")
            << polish << "Right blue bold"
            << "bold Calibri 11pt #0000ff right";
    }

    void fixtureFormatting()
    {
        QFETCH(QString, name);
        QFETCH(QString, word);
        QFETCH(QString, expected);
        QCOMPARE(formattingOf(read(fileContents(fixturePath(name + ".rtf"))), word), expected);
    }

    void notRtf_data()
    {
        // The check is on the first bytes exactly as they stand: lower case, nothing before the
        // brace, and no version needed after \rtf.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("rtf");
        QTest::newRow("{\\rtf1") << QByteArray("{\\rtf1 x}") << true;
        QTest::newRow("{\\rtf without a version") << QByteArray("{\\rtf") << true;
        QTest::newRow("leading space") << QByteArray(" {\\rtf1 x}") << false;
        QTest::newRow("{\\RTF1 in capitals") << QByteArray("{\\RTF1 x}") << false;
        QTest::newRow("plain text") << QByteArray("hello") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void notRtf()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, rtf);
        // The local bool does not hide the namespace of the same name: before :: the compiler
        // looks only for namespaces and types.
        QCOMPARE(rtf::isRtf(data), rtf);
    }

    void literalTextAsUtf8()
    {
        const RichText rich = rtf::readRtf(
            QString::fromUtf8("{\\rtf1 café \\'e9\\u8364?}").toUtf8(), rtf::LiteralText::Utf8);
        QCOMPARE(plainText(rich), QString::fromUtf8("café é€"));
    }

    // A file is read in parts on a thread of its own while the parts go into the document: the
    // parts must add up to what reading it whole gives, though the reader goes back over text
    // it has read (a paragraph's end that becomes a table's first cell, a footnote's number that
    // an endnote replaces, a list's marker text), and the document built part by part must be
    // the one built whole. One-character parts end a part wherever the reader allows.
    void readingInParts_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        for (const QString &fixture : testsupport::rtfFixtures())
            QTest::newRow(qPrintable("fixture rtf/" + fixture))
                << fileContents(QStringLiteral(OSTREL_TEST_FIXTURES "/rtf/") + fixture);
        for (const testsupport::HostileRtf &hostile : testsupport::hostileRtfCases())
            QTest::newRow(qPrintable(QStringLiteral("hostile: ") + hostile.name)) << hostile.rtf;
        // No \trowd comes first, so only \cell shows that the paragraph four is a table's cell.
        // Text handed over cannot be taken back, so a part must not run ahead of what may still
        // change.
        QTest::newRow("paragraphs that a cell without a table turns into a row")
            << QByteArray("{\\rtf1 one\\par two\\par {\\b three}\\par four\\cell five\\cell\\row "
                          "six\\par seven}");
        // \chftn puts a number after a and after b. Only the \ftnalt inside the note says that it
        // is an endnote, whose number then replaces one already in the text.
        QTest::newRow("a footnote's number, a cell and then its endnote") << QByteArray(
            "{\\rtf1 one\\par two\\par\\trowd\\cellx1000\\intbl a\\chftn\\cell\\row\\pard "
            "b\\chftn{\\footnote\\ftnalt note}\\par c\\par d}");
        // \pntext comes before the \pn that makes the paragraph a list item, so the marker is text
        // at first and has to go once the list is known.
        QTest::newRow("older numbering's marker text over several paragraphs") << QByteArray(
            "{\\rtf1 intro\\par{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}first\\par"
            "{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec}second\\par\\pard after\\par end}");
        QTest::newRow("list paragraphs between plain ones, alike and unlike")
            << QByteArray("{\\rtf1{\\*\\listtable{\\list\\listid7{\\listlevel\\levelnfc23"
                          "{\\leveltext\\'01\\'95;}}}}{\\*\\listoverridetable{\\listoverride"
                          "\\listid7\\ls1}}\\pard a\\par\\pard\\ls1 b\\par c\\par\\pard\\qc d\\par "
                          "\\pard\\ls1 e\\par\\pard\\ls1\\qr f\\par\\pard g}");
        QTest::newRow("list paragraphs after a table") << QByteArray(
            "{\\rtf1{\\*\\listtable{\\list\\listid7{\\listlevel\\levelnfc0}}}"
            "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}\\trowd\\cellx900"
            "\\intbl t\\cell\\row\\pard\\ls1 a\\par\\ls1 b\\par\\ls1 c\\par\\ls1 d\\par "
            "\\pard e\\par f}");
        QTest::newRow("nested tables between paragraphs")
            << QByteArray("{\\rtf1 a\\par b\\par\\trowd\\cellx900\\cellx1800\\intbl c\\cell "
                          "\\itap2 d\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}"
                          "\\itap1\\cell\\row\\pard e\\par f\\par g}");
        QTest::newRow("a picture amid paragraphs")
            << QByteArray("{\\rtf1 a\\par b\\par{\\pict\\jpegblip\\picw4\\pich3 " + jpegHex()
                          + "} c\\par d\\par e}");
    }

    void readingInParts()
    {
        QFETCH(QByteArray, rtf);
        const RichText whole = read(rtf);
        RichText joined;
        // The parts bring all the paragraphs themselves, so the joined model must start without
        // one; one left here would shift the others.
        joined.paragraphs.clear();
        int parts = 0;
        bool ended = false;
        // A lambda of its own that returns nothing, because QVERIFY and QCOMPARE leave with a
        // plain return, which the reader's callback, returning bool, could not use. A failed check
        // leaves this lambda only: the reading goes on, but the test is still marked as failed.
        const auto take = [&](RichText &&part, bool last) {
            QVERIFY(!ended);
            ended = last;
            ++parts;
            // Each part must stand by itself: the lengths of its runs add up to its own text, with
            // none reaching into the next part.
            qsizetype covered = 0;
            for (const rtf::TextRun &run : part.runs)
                covered += run.length;
            QCOMPARE(covered, part.text.size());
            // A part that ended inside a paragraph gave it as it stood, and this one again.
            if (!joined.text.isEmpty() && !rtf::isParagraphEnd(joined.text.back()))
                joined.paragraphs.pop_back();
            // Appended only after the check above, which needs the last character of the text
            // joined so far.
            joined.text += part.text;
            // A run cut by the end of a part comes as two with the same format and is made one
            // again, as in the whole reading. The format numbers count through the entire
            // document, not from the part's own formats, so they are kept as they are.
            for (const rtf::TextRun &run : part.runs) {
                if (!joined.runs.empty() && joined.runs.back().format == run.format)
                    joined.runs.back().length += run.length;
                else
                    joined.runs.push_back(run);
            }
            const auto append = [](auto &to, const auto &from) {
                to.insert(to.end(), from.begin(), from.end());
            };
            append(joined.paragraphs, part.paragraphs);
            append(joined.formats, part.formats);
            append(joined.lists, part.lists);
            append(joined.tables, part.tables);
            append(joined.images, part.images);
        };
        // The 1 asks for the smallest parts, and returning true asks for the next one.
        rtf::RtfPartReader(rtf, 1).read([&](RichText &&part, bool last) {
            take(std::move(part), last);
            return true;
        });
        QVERIFY(ended);
        QCOMPARE(joined.text, whole.text);
        QVERIFY(joined.paragraphs == whole.paragraphs);
        QVERIFY(joined.formats == whole.formats);
        QVERIFY(joined.lists == whole.lists);
        QVERIFY(joined.tables == whole.tables);
        QVERIFY(joined.images == whole.images);
        QCOMPARE(joined.runs.size(), whole.runs.size());
        for (size_t run = 0; run < whole.runs.size(); ++run) {
            QCOMPARE(joined.runs[run].length, whole.runs[run].length);
            QCOMPARE(joined.runs[run].format, whole.runs[run].format);
        }
        // Guards the test itself: if the reader handed over everything at once, the comparisons
        // above would hold without testing a single join.
        if (whole.paragraphs.size() > 3)
            QVERIFY(parts > 1);
        // A taker that wants no more after the first part gets no other.
        int taken = 0;
        rtf::RtfPartReader(rtf, 1).read([&](RichText &&, bool) {
            ++taken;
            return false;
        });
        QCOMPARE(taken, 1);

        QTextDocument built;
        QTextCursor wholeCursor(&built);
        rtf::insertRichText(wholeCursor, whole);
        // Parts of 1 and of 7 characters cut the text in different places. insertRtf() reads and
        // inserts by itself, so this checks the building of the document, where the comparisons
        // above checked the parts of the model.
        for (const qsizetype partCharacters : {1, 7}) {
            QTextDocument inParts;
            QTextCursor cursor(&inParts);
            rtf::insertRtf(cursor, rtf, partCharacters);
            QCOMPARE(inParts.toHtml(), built.toHtml());
            QCOMPARE(rtf::documentText(inParts), rtf::documentText(built));
        }
    }
};

QTEST_MAIN(RtfReaderTest)
#include "rtf_reader_test.moc"
