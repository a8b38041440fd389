/*
 * Turns short RTF documents into JSON lines, one object per run, and compares the bytes with the
 * expected output. Each data row goes through readRtf and then formattingRunsJson, so a failure
 * can come from either the parser or the JSON writer. The expected bytes are put together by one
 * lambda, which fixes the order and spelling of the keys for the rows that use it.
 */
#include "rtf/formatting_runs_json.h"
#include "rtf/rtf_reader.h"
#include "support/test_support.h"

#include <QTest>

class FormattingRunsJsonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void runs_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QByteArray>("expected");

        // One line; text is given as it appears in the JSON.
        // One line; text is given as it appears in the JSON, flags b, i, u and s (strike).
        const auto line = [](const char *text,
                             const char *flags,
                             const char *size,
                             const char *color,
                             const char *align,
                             const char *more = ",\"vertical\":\"normal\",\"background\":null,"
                                                "\"link\":null") {
            // Made into a byte array once so that the flag lookup below can search it; an empty
            // string gives false for all four flags.
            const QByteArray f(flags);
            const auto flag = [&](char c) {
                return f.contains(c) ? "true" : "false";
            };
            // The comparison is byte for byte, so key order, the missing spaces and the closing
            // line end all count. The default of more fills the three keys between strike and
            // align.
            return QByteArray("{\"text\":\"") + text + "\",\"bold\":" + flag('b')
                   + ",\"italic\":" + flag('i') + ",\"underline\":" + flag('u')
                   + ",\"font\":\"Arial\",\"size\":" + size + ",\"color\":\"" + color
                   + "\",\"strike\":" + flag('s') + more + ",\"align\":\"" + align + "\"}\n";
        };
        // Colour 0 is left empty, so red is colour 1. No size is set, hence 12 wherever a row has
        // no \\fs.
        const QByteArray header
            = "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}";
        QTest::newRow("one run per uniform formatting")
            << header + "a{\\b\\cf1 b}\\i\\fs21 c}"
            << line("a", "", "12", "#000000", "left") + line("b", "b", "12", "#ff0000", "left")
                   + line("c", "i", "10.5", "#000000", "left");
        // \\pard resets the alignment but not the underline, so d is still underlined. A
        // paragraph's line end belongs to the run before it.
        QTest::newRow("paragraphs of one formatting share a run, alignment splits")
            << header + "\\ul a\\par b\\par\\qc c\\par\\pard\\qj d}"
            << line("a\\nb\\n", "u", "12", "#000000", "left")
                   + line("c\\n", "u", "12", "#000000", "center")
                   + line("d", "u", "12", "#000000", "justify");
        QTest::newRow("quotes, backslashes and tabs escaped, control characters dropped")
            << header + "\"\\\\\\tab\\u1?\\u233?}"
            << line("\\\"\\\\\\t\xc3\xa9", "", "12", "#000000", "left");
        // Highlight and shading both name colour 1, so h and c end up with equal formats and merge
        // into the single run "hc".
        QTest::newRow("strike-out, raised and lowered text, highlight and shading, a link")
            << header
                   + "{\\strike s}{\\up6 u}{\\dn4 d}{\\highlight1 h}{\\chcbpat1 c}"
                     "{\\field{\\*\\fldinst HYPERLINK \"http://x.test/\"}{\\fldrslt l}}}"
            << line("s", "s", "12", "#000000", "left")
                   + line("u",
                          "",
                          "12",
                          "#000000",
                          "left",
                          ",\"vertical\":\"super\",\"background\":null,\"link\":null")
                   + line("d",
                          "",
                          "12",
                          "#000000",
                          "left",
                          ",\"vertical\":\"sub\",\"background\":null,\"link\":null")
                   + line("hc",
                          "",
                          "12",
                          "#000000",
                          "left",
                          ",\"vertical\":\"normal\",\"background\":\"#ff0000\",\"link\":null")
                   + line("l",
                          "",
                          "12",
                          "#000000",
                          "left",
                          ",\"vertical\":\"normal\",\"background\":null,"
                          "\"link\":\"http://x.test/\"");
        QTest::newRow("table cells split by tabs, rows and the table's end by line ends")
            << header + "a\\par\\trowd\\cellx1\\cellx2\\pard\\intbl b\\cell c\\cell\\row\\pard d}"
            << line("a\\nb\\tc\\nd", "", "12", "#000000", "left");
        // No text means no run, so the output is empty, without even a line end.
        QTest::newRow("empty document") << QByteArray("{\\rtf1}") << QByteArray();
    }

    void runs()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QByteArray, expected);
        QCOMPARE(rtf::formattingRunsJson(rtf::readRtf(rtf)), expected);
    }
};

QTEST_MAIN(FormattingRunsJsonTest)
#include "formatting_runs_json_test.moc"
