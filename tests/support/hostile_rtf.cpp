/*
 * Builds RTF inputs in memory that strain a reader, in two sets. The first is a fixed table of
 * documents, the largest of them generated, each paired with the text expected from it or with
 * none. The second is a product: each word of rtf::controlWords() whose name starts with a letter,
 * combined with each of eight numbers and set into one template document. That set carries no
 * expected text, only a name to report the case by.
 */
#include "support/hostile_rtf.h"

#include "rtf/rtf_control_words.h"

#include <QChar>

namespace testsupport {

// The table is built anew on each call, and three of its entries are a megabyte or more, so keep
// the result rather than calling this in a loop.
std::vector<HostileRtf> hostileRtfCases()
{
    // At this depth a reader that called itself once for each group would run out of stack.
    const qsizetype million = 1000 * 1000;
    // The \rtf1 group adds one level to depth: nested(2, "x") gives "{\rtf1 {{x}}}".
    const auto nested = [](qsizetype depth, const QByteArray &inner) {
        return "{\\rtf1 " + QByteArray(depth, '{') + inner + QByteArray(depth, '}') + "}";
    };
    QByteArray paragraphs = "{\\rtf1 ";
    for (int i = 0; i < 100000; ++i)
        paragraphs += "\\par";
    // The leading space ends the last \par; without it the reader would see the word \parend and
    // lose the text.
    paragraphs += " end}";
    QByteArray formats = "{\\rtf1 ";
    // Odd turns are bold, even ones italic with a size of i % 3000, so sizes run through the even
    // numbers from 0 to 2998. Neighbours always differ, so their runs cannot be merged into one.
    for (int i = 0; i < 50000; ++i)
        formats += i % 2 ? "{\\b a}" : "{\\i\\fs" + QByteArray::number(i % 3000) + " a}";
    formats += "}";
    QByteArray wideRow = "{\\rtf1 \\trowd\\intbl ";
    QByteArray longTable = "{\\rtf1 ";
    for (int i = 0; i < 20000; ++i) {
        // The cell edges run from \cellx0 to \cellx19999, each one twip past the last, and every
        // edge is followed at once by its cell's text. The space ends the number and is not part
        // of that text.
        wideRow += "\\cellx" + QByteArray::number(i) + " a\\cell";
        // No \trowd or \cellx comes with these rows, so the reader has to cope with cells that
        // were never defined.
        longTable += "\\intbl a\\cell\\row";
    }
    wideRow += "\\row}";
    longTable += "}";

    return {
        {"a million nested groups", nested(million, "deep"), QString("deep")},
        {"a million groups never closed",
         "{\\rtf1 " + QByteArray(million, '{') + "open",
         QString("open")},
        {"a million closing braces", "{\\rtf1 a" + QByteArray(million, '}'), QString("a")},
        {"unknown destination nested deep",
         "{\\rtf1 {\\*\\unknown " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}')
             + "}after}",
         QString("after")},
        {"file cut in a group", "{\\rtf1{\\b bold", QString("bold")},
        {"file cut in a control word", "{\\rtf1 abc\\pa", QString("abc")},
        {"file cut after a backslash", "{\\rtf1 abc\\", QString("abc")},
        {"file cut in a hex escape", "{\\rtf1 abc\\'", QString("abc")},
        {"file cut in the font table", "{\\rtf1{\\fonttbl{\\f0 Ari", QString()},
        {"only the signature", "{\\rtf", QString()},
        {"text after the final brace", "{\\rtf1 a} b {\\rtf1 c}", QString("a")},
        {"control word of 100000 letters",
         "{\\rtf1 \\" + QByteArray(100000, 'b') + " x}",
         QString("x")},
        {"parameter of 1000 digits", "{\\rtf1 \\fs" + QByteArray(1000, '9') + " x}", QString("x")},
        {"negative parameter of 1000 digits",
         "{\\rtf1 \\cf-" + QByteArray(1000, '9') + " x}",
         QString("x")},
        {"\\u beyond 16 bits", "{\\rtf1 \\u4294967297?x\\u-4294967297?y}", std::nullopt},
        {"\\uc as large as it gets",
         "{\\rtf1 {\\uc2147483647\\u233 skipped}after}",
         QString::fromUtf8("\xc3\xa9"
                           "after")},
        {"\\bin longer than the file", "{\\rtf1 a\\bin999999999 bcd}", QString("a")},
        {"\\bin with a negative length", "{\\rtf1 a\\bin-5 b}", QString("ab")},
        {"\\bin hiding braces", "{\\rtf1 a{\\pict\\bin2 }}}b}", QString("ab")},
        {"font and colour numbers at the limits",
         "{\\rtf1{\\fonttbl{\\f2147483647 Huge;}{\\f-2147483648 Tiny;}}{\\colortbl;\\red999;}"
         "\\f2147483647\\cf2147483647 x\\f-2147483648\\cf-1 y}",
         QString("xy")},
        {"font size at the limits",
         "{\\rtf1 \\fs2147483647 a\\fs-2147483648 b\\fs0 c}",
         QString("abc")},
        {"control characters and NUL bytes",
         QByteArray("{\\rtf1 a\0\x01\x1f"
                    "b}",
                    13),
         QString("ab")},
        // Kept as they are: the writer puts a document's lone halves so, and they come back.
        {"lone surrogate halves",
         "{\\rtf1 \\u55357?x\\u56832?y\\u-10179?}",
         QString(QChar(0xD83D)) + u'x' + QChar(0xDE00) + u'y' + QChar(0xD83D)},
        {"double-byte lead byte at the end",
         "{\\rtf1\\ansicpg932 \\'82",
         QString::fromUtf8("\xef\xbf\xbd")},
        {"hex escape without digits", "{\\rtf1 a\\'zzb}", QString("azzb")},
        {"line ends, separators and frame markers as \\u and \\'hh",
         "{\\rtf1 a\\u10?b\\u13?c\\'0a\\'0d\\u8233?d\\u-560?\\u-559?e\\u0?}",
         QString("abc\nde") + QChar(0)},
        {"starred marker without a word", "{\\rtf1 a{\\* b}c}", QString("ac")},
        {"100000 empty paragraphs", paragraphs, QString(100000, u'\n') + "end"},
        {"50000 alternating formats", formats, QString(50000, u'a')},
        {"tables nested as deep as \\itap goes",
         "{\\rtf1 \\intbl\\itap2147483647 a\\nestcell\\nestrow\\itap1\\cell\\row b}",
         std::nullopt},
        {"a row of 20000 cells", wideRow, std::nullopt},
        {"a table of 20000 rows", longTable, std::nullopt},
        {"a picture cut in its data",
         "{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a" + QByteArray(100000, 'f'),
         QString("a")},
        {"a picture's declared pixels at the limits",
         "{\\rtf1 a{\\pict\\pngblip\\picw2147483647\\pich2147483647\\picscalex2147483647 "
         "89504e470d0a1a0a0000000d49484452000000100000000c0802000000e4"
         "85aad60000001549444154789c6338212747126218d530aa013b020080ecc301ab11bfcd0000000049454e44a"
         "e426082}b}",
         std::nullopt},
        {"a picture's size at the limits",
         "{\\rtf1 a{\\pict\\pngblip\\picwgoal2147483647\\pichgoal-5\\picscalex2147483647 "
         "89504e470d0a1a0a}b}",
         QString("ab")},
        {"binary garbage after the signature",
         "{\\rtf1 " + QByteArray("\xff\xfe\x00\x80{\\\\}\\'\\u\\bin", 16) + "}",
         std::nullopt},
    };
}

std::vector<ExtremeParameterRtf> extremeParameterCases()
{
    const QByteArray nines(1000, '9');
    // The first of each pair goes into the RTF, the second into the case's name. They differ only
    // for the thousand nines, which would make a name unreadable.
    const std::pair<QByteArray, QByteArray> numbers[] = {
        {"-2147483648", "-2147483648"},
        {"2147483647", "2147483647"},
        {"-2147483649", "-2147483649"},
        {"2147483648", "2147483648"},
        {"0", "0"},
        {"-1", "-1"},
        {nines, "<1000 nines>"},
        {"-" + nines, "-<1000 nines>"},
    };
    std::vector<ExtremeParameterRtf> cases;
    for (const rtf::ControlWord &word : rtf::controlWords()) {
        // A control symbol takes no number: digits after it are text.
        if (!QChar::isLetter(uchar(word.name.front())))
            continue;
        const QByteArray name = "\\" + QByteArray(word.name.data(), qsizetype(word.name.size()));
        for (const auto &[number, shown] : numbers) {
            // The space ends the number. Without it the picture data "89504e47" after a word with
            // -1 would read on as the parameter -189504.
            const QByteArray w = name + number + " ";
            // The word appears twelve times in each document. Between the letters a to e it stands
            // in running text, where a word that wrongly took effect or swallowed its neighbour
            // would show.
            cases.push_back(
                {name + shown,
                 "{\\rtf1\\ansi{\\fonttbl{\\f0" + w + "A;}}{\\colortbl;" + w
                     + ";}{\\*\\listtable{\\list" + w + "{\\listlevel" + w
                     + "}}}{\\*\\listoverridetable{\\listoverride" + w + "}}\\trowd\\cellx100" + w
                     + "\\cellx200" + w + "\\pard\\intbl{\\*\\pn" + w + "}{\\pict\\pngblip" + w
                     + "89504e47}a" + w + "b\\cell" + w + "c\\cell\\row\\pard d" + w + "e}"});
        }
    }
    return cases;
}

} // namespace testsupport
