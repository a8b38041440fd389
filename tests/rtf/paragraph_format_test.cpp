/*
 * Checks paragraph formatting on its way between RTF markup, rtf::RichText and a QTextDocument.
 * One table of markup and expected formats serves two tests, one of reading and one of the round
 * trip through the writer and the document. Two more tests look at the block format Qt is given
 * and at what is read back from pasted HTML. Formats are mostly compared as text made by
 * described(), so that a failure shows the values that differ. Indents and spaces are in twips, 15
 * to one of Qt's pixels.
 */
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"
#include "support/test_support.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

using rtf::ParagraphFormat;
using rtf::TabKind;
using rtf::TabLeader;
using rtf::TabStop;

// Names the type for the QVariant that carries it from the data table to QFETCH. The macro
// specialises a global Qt template, so it must stand outside the namespaces.
Q_DECLARE_METATYPE(rtf::ParagraphFormat)

namespace {

// The tests compare formats through this text, so a field without a word here would go unchecked:
// a new field of ParagraphFormat needs its word too. indented(720, 360, -240) gives text that
// begins "start=720 end=360 first=-240".
QString described(const ParagraphFormat &format)
{
    QStringList words{QString("start=%1 end=%2 first=%3 before=%4 after=%5")
                          .arg(format.startIndent)
                          .arg(format.endIndent)
                          .arg(format.firstLineIndent)
                          .arg(format.spaceBefore)
                          .arg(format.spaceAfter)};
    if (format.autoSpaceBefore)
        words << "auto-before";
    if (format.autoSpaceAfter)
        words << "auto-after";
    words << QString("spacing=%1%2")
                 .arg(format.lineSpacing)
                 .arg(format.lineSpacingMultiple ? " multiple" : "");
    // The stops keep the order of the list, so the same stops in another order count as a
    // difference.
    for (const TabStop &tab : format.tabs)
        words << QString("tab=%1/%2/%3").arg(tab.position).arg(int(tab.kind)).arg(int(tab.leader));
    if (format.pageBreakBefore)
        words << "page-break";
    if (format.keepTogether)
        words << "keep";
    if (format.keepWithNext)
        words << "keep-with-next";
    // This asks whether a value is present, not whether it is true. A paragraph that says nothing
    // about widow control gets no word, which keeps it apart from one that switches it off.
    if (format.widowControl)
        words << (*format.widowControl ? "widow-control" : "no-widow-control");
    return words.join(u' ');
}

// One line stands for one paragraph, so comparing two lists also catches a paragraph lost or
// added.
QStringList described(const rtf::RichText &text)
{
    QStringList lines;
    for (const rtf::Paragraph &paragraph : text.paragraphs)
        lines << described(paragraph.format);
    return lines;
}

// A negative first gives a hanging indent. Fields not set here keep the defaults of
// ParagraphFormat, as in the two helpers below.
ParagraphFormat indented(int start, int end, int first)
{
    ParagraphFormat format;
    format.startIndent = start;
    format.endIndent = end;
    format.firstLineIndent = first;
    return format;
}

// lineSpacing follows \sl: negative is an exact height and positive a least height, both in twips.
// With multiple set it counts 240ths of a line, so 480 is double spacing.
ParagraphFormat spaced(int before, int after, int lineSpacing, bool multiple)
{
    ParagraphFormat format;
    format.spaceBefore = before;
    format.spaceAfter = after;
    format.lineSpacing = lineSpacing;
    format.lineSpacingMultiple = multiple;
    return format;
}

ParagraphFormat breakingPage()
{
    ParagraphFormat format;
    format.pageBreakBefore = true;
    return format;
}

} // namespace

class ParagraphFormatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    // Each row: a file, and the format that its paragraph `index` reads with.
    void paragraphFormatsAreRead_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<int>("index");
        QTest::addColumn<ParagraphFormat>("expected");
        QTest::newRow("\\li \\ri \\fi") << QByteArray("{\\rtf1\\pard\\li720\\ri360\\fi-240 a\\par}")
                                        << 0 << indented(720, 360, -240);
        // The zeros of \ri0 and \li0 come first and must not win: the start is taken from \lin900
        // and the end from \rin100.
        QTest::newRow("\\lin \\rin in a right-to-left paragraph")
            << QByteArray("{\\rtf1\\pard\\rtlpar\\ri0\\li0\\rin100\\lin900\\fi200 a\\par}") << 0
            << indented(900, 100, 200);
        QTest::newRow("\\pard takes the indents back")
            << QByteArray("{\\rtf1\\li720\\fi360 a\\par\\pard b\\par}") << 1 << ParagraphFormat();
        // The list level asks for -360 and 720, the paragraph for -283 and 709. The paragraph's
        // own values must win.
        QTest::newRow("\\li in a list's paragraph")
            << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext "
                          "\\'01\\u8226 ?;}\\fi-360\\li720}\\listid7}}{\\*\\listoverridetable{"
                          "\\listoverride\\listid7\\ls1}}\\pard\\ls1\\fi-283\\li709 item\\par}")
            << 0 << indented(709, 0, -283);
        QTest::newRow("\\sb \\sa")
            << QByteArray("{\\rtf1\\pard\\sb240\\sa120 a\\par}") << 0 << spaced(240, 120, 0, false);
        // The flags stand beside the lengths and do not replace them: the 100 twips of \sb100 and
        // \sa100 must be kept as well.
        ParagraphFormat automatic = spaced(100, 100, 0, false);
        automatic.autoSpaceBefore = true;
        automatic.autoSpaceAfter = true;
        QTest::newRow("\\sbauto \\saauto")
            << QByteArray("{\\rtf1\\pard\\sb100\\sbauto1\\sa100\\saauto1 a\\par}") << 0
            << automatic;
        QTest::newRow("\\sl exactly") << QByteArray("{\\rtf1\\pard\\sl-300\\slmult0 a\\par}") << 0
                                      << spaced(0, 0, -300, false);
        QTest::newRow("\\sl at least")
            << QByteArray("{\\rtf1\\pard\\sl300\\slmult0 a\\par}") << 0 << spaced(0, 0, 300, false);
        QTest::newRow("\\sl \\slmult1, double")
            << QByteArray("{\\rtf1\\pard\\sl480\\slmult1 a\\par}") << 0 << spaced(0, 0, 480, true);
        QTest::newRow("\\slmult1 before \\sl")
            << QByteArray("{\\rtf1\\pard\\slmult1\\sl276 a\\par}") << 0 << spaced(0, 0, 276, true);
        QTest::newRow("\\slmult1 without \\sl is single")
            << QByteArray("{\\rtf1\\pard\\slmult1 a\\par}") << 0 << ParagraphFormat();
        // The stops are expected by rising position, though the markup gives 5000 before 1000.
        // Kind and leader words hold for the next stop alone: \tx1000 comes after
        // \tqr\tldot\tx5000 and is still a plain left stop. \tb4500 is a bar without any kind
        // word.
        ParagraphFormat tabs;
        tabs.tabs = {{1000, TabKind::Left, TabLeader::None},
                     {3000, TabKind::Center, TabLeader::None},
                     {4000, TabKind::Decimal, TabLeader::Hyphens},
                     {4500, TabKind::Bar, TabLeader::None},
                     {5000, TabKind::Right, TabLeader::Dots},
                     {6000, TabKind::Left, TabLeader::Underline},
                     {7000, TabKind::Right, TabLeader::MiddleDots},
                     {8000, TabKind::Left, TabLeader::ThickLine},
                     {9000, TabKind::Left, TabLeader::Equals}};
        QTest::newRow("tab stops of every kind and leader, out of order")
            << QByteArray("{\\rtf1\\pard\\tqr\\tldot\\tx5000\\tx1000\\tqc\\tx3000\\tqdec\\tlhyph"
                          "\\tx4000\\tb4500\\tlul\\tx6000\\tqr\\tlmdot\\tx7000\\tlth\\tx8000"
                          "\\tleq\\tx9000 a\\tab b\\par}")
            << 0 << tabs;
        // The break splits the paragraph in two, so "b" is paragraph 1 and carries the break as
        // its own property.
        QTest::newRow("\\page in a paragraph breaks before its rest")
            << QByteArray("{\\rtf1 a\\page b\\par}") << 1 << breakingPage();
        // Here \pard comes between the break and the text. It resets the paragraph's format but
        // must not drop the waiting page break.
        QTest::newRow("\\page between paragraphs breaks before the next")
            << QByteArray("{\\rtf1 a\\par\\page\\pard b\\par c\\par}") << 1 << breakingPage();
        QTest::newRow("\\page at the start breaks before the first")
            << QByteArray("{\\rtf1\\page a\\par}") << 0 << breakingPage();
        QTest::newRow("\\pagebb") << QByteArray("{\\rtf1 a\\par\\pard\\pagebb b\\par}") << 1
                                  << breakingPage();
        // The break is used up by "b": paragraph 2 must read as if there had been none.
        QTest::newRow("the paragraph after a \\page breaks no page")
            << QByteArray("{\\rtf1 a\\page b\\par c\\par}") << 2 << ParagraphFormat();
        ParagraphFormat kept;
        kept.keepTogether = true;
        kept.keepWithNext = true;
        kept.widowControl = true;
        QTest::newRow("\\keep \\keepn \\widctlpar")
            << QByteArray("{\\rtf1\\pard\\keep\\keepn\\widctlpar a\\par}") << 0 << kept;
        ParagraphFormat loose;
        loose.widowControl = false;
        QTest::newRow("\\nowidctlpar")
            << QByteArray("{\\rtf1\\pard\\nowidctlpar a\\par}") << 0 << loose;
        // \widowctrl speaks for the whole document, so the \pard before "b" must not take it back.
        ParagraphFormat guarded;
        guarded.widowControl = true;
        QTest::newRow("\\widowctrl gives every paragraph widow control")
            << QByteArray("{\\rtf1\\widowctrl a\\par\\pard b\\par}") << 1 << guarded;
        QTest::newRow("\\keep0 clears")
            << QByteArray("{\\rtf1\\pard\\keep\\keep0 a\\par}") << 0 << ParagraphFormat();
    }

    void paragraphFormatsAreRead()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(int, index);
        QFETCH(ParagraphFormat, expected);
        const rtf::RichText text = rtf::readRtf(rtf);
        // A failed QVERIFY leaves the function, so the next line never indexes past the paragraphs
        // that were read.
        QVERIFY(size_t(index) < text.paragraphs.size());
        QCOMPARE(described(text.paragraphs[size_t(index)].format), described(expected));
    }

    // The round trip fetches just the markup of these rows and takes the first reading as its
    // standard. A wrong reading therefore shows in the test above, not in this one.
    void paragraphFormatsRoundTrip_data() { paragraphFormatsAreRead_data(); }

    // Our reading of what we write is what we wrote, through the control's document too, and a
    // second writing gives the same bytes.
    void paragraphFormatsRoundTrip()
    {
        QFETCH(QByteArray, rtf);
        const rtf::RichText read = rtf::readRtf(rtf);
        const QByteArray written = rtf::writeRtf(read);
        const rtf::RichText again = rtf::readRtf(written);
        QCOMPARE(described(again), described(read));

        // The second way goes through a document. Bar stops are left out of Qt's tab positions, as
        // a row further down shows, so they match here only if the document keeps them in some
        // other way.
        QTextDocument document;
        QTextCursor cursor(&document);
        rtf::insertRichText(cursor, read);
        const rtf::RichText shown = rtf::richTextOf(document);
        QCOMPARE(described(shown), described(read));
        QCOMPARE(rtf::writeRtf(rtf::readRtf(rtf::writeRtf(shown))), rtf::writeRtf(shown));
    }

    // What Qt's layout is given for what the file says: its margins are the sides of the page,
    // its first-line indent at the start of the line, its tab positions and line heights in
    // pixels at 96 to the inch.
    void paragraphsAreGivenQtsBlockFormat_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<int>("property");
        QTest::addColumn<QVariant>("expected");
        // One paragraph serves three rows. At 15 twips to the pixel, 720 gives 48, 360 gives 24
        // and -240 gives -16. The line starts at the right here, so the start indent becomes the
        // right margin.
        const QByteArray rightToLeft("{\\rtf1\\pard\\rtlpar\\li720\\ri360\\fi-240 a\\par}");
        QTest::newRow("start indent on the right of a right-to-left paragraph")
            << rightToLeft << int(QTextFormat::BlockRightMargin) << QVariant(48.0);
        QTest::newRow("end indent on the left of a right-to-left paragraph")
            << rightToLeft << int(QTextFormat::BlockLeftMargin) << QVariant(24.0);
        QTest::newRow("first-line indent")
            << rightToLeft << int(QTextFormat::TextIndent) << QVariant(-16.0);
        // 100 twips are 6.667 pixels, and the nearest sixteenth is 107 / 16 = 6.6875. That is
        // 100.3 twips, which still rounds to 100.
        QTest::newRow("space before in sixteenths of a pixel")
            << QByteArray("{\\rtf1\\pard\\sb100 a\\par}") << int(QTextFormat::BlockTopMargin)
            << QVariant(6.6875);
        // The minus sign of \sl-300 asks for an exact height. The row checks the type alone, not
        // the height itself.
        QTest::newRow("exact line height")
            << QByteArray("{\\rtf1\\pard\\sl-300 a\\par}") << int(QTextFormat::LineHeightType)
            << QVariant(int(QTextBlockFormat::FixedHeight));
        // 480 / 240 is two lines, which Qt wants as 200 per cent.
        QTest::newRow("double spacing in per cent")
            << QByteArray("{\\rtf1\\pard\\sl480\\slmult1 a\\par}") << int(QTextFormat::LineHeight)
            << QVariant(200.0);
        // The stops at 1500 and 3000 twips become 100 and 200 pixels. The list must hold just
        // these two, with nothing for the bar at 2000.
        QTest::newRow("a right tab and a decimal one, the bar left out")
            << QByteArray("{\\rtf1\\pard\\tqr\\tx1500\\tb2000\\tqdec\\tx3000 a\\par}")
            << int(QTextFormat::TabPositions)
            << QVariant(QList<QVariant>{
                   QVariant::fromValue(QTextOption::Tab(100, QTextOption::RightTab)),
                   QVariant::fromValue(QTextOption::Tab(200, QTextOption::DelimiterTab, u'.'))});
        QTest::newRow("page break before")
            << QByteArray("{\\rtf1 a\\page b\\par}") << int(QTextFormat::PageBreakPolicy)
            << QVariant(int(QTextFormat::PageBreak_AlwaysBefore));
    }

    void paragraphsAreGivenQtsBlockFormat()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(int, property);
        QFETCH(QVariant, expected);
        QTextDocument document;
        QTextCursor cursor(&document);
        rtf::insertRtf(cursor, rtf);
        // The paragraph in question must be the last block, so the closing \par may not leave an
        // empty one behind it. In the page break row this block is "b".
        const QTextBlockFormat format = document.lastBlock().blockFormat();
        QCOMPARE(format.property(property), expected);
    }

    // Pasted markup keeps what Qt's import gives its paragraphs, and saving writes it.
    void pastedParagraphsAreWritten()
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertFragment(QTextDocumentFragment::fromHtml(
            "<p>first</p><p style='margin-left:30px; margin-right:12px; margin-top:20px; "
            "margin-bottom:8px; text-indent:-10px; line-height:150%; "
            "page-break-before:always'>pasted</p><p style='page-break-after:always'>then</p>"
            "<p>after</p>"));
        const rtf::RichText text = rtf::richTextOf(document);
        // The count is checked first, as the lines below index paragraphs 1 and 3.
        QCOMPARE(text.paragraphs.size(), size_t(4));
        // CSS pixels become twips by 15: 30 gives 450, 12 gives 180 and -10 gives -150. The spaces
        // below follow in the same way, 20 giving 300 and 8 giving 120.
        ParagraphFormat pasted = indented(450, 180, -150);
        pasted.spaceBefore = 300;
        pasted.spaceAfter = 120;
        // A line height of 150 per cent is 1.5 × 240 = 360, with the multiple flag set.
        pasted.lineSpacing = 360;
        pasted.lineSpacingMultiple = true;
        pasted.pageBreakBefore = true;
        QCOMPARE(described(text.paragraphs[1].format), described(pasted));
        // The break after the third paragraph must come out as a break before the fourth.
        QVERIFY(text.paragraphs[3].format.pageBreakBefore);
        const QByteArray written = rtf::writeRtf(text);
        // The search is for one unbroken string, so it also fixes the order in which the writer
        // puts these words.
        QVERIFY2(written.contains("\\fi-150\\li450\\ri180\\sb300\\sa120\\sl360\\slmult1\\pagebb"),
                 written.constData());
        QCOMPARE(described(rtf::readRtf(written)), described(text));
    }
};

QTEST_MAIN(ParagraphFormatTest)
#include "paragraph_format_test.moc"
