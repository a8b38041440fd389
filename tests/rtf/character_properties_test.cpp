// Small and all capitals, hidden text, the underline's kind and colour, letter spacing, width and
// languages: read, shown as Qt can, and written back as they were read.
#include "platform/control/rich_text_box.h"
#include "rtf/character_properties.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"
#include "support/oracle_conversion.h"
#include "support/oracle_reading.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

using platform::RichTextBox;

namespace {

const QByteArray header = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}"
                          "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}";

// The oracle comparisons describe both sides with these same options; a flag set on one side alone
// could make lines differ that mean the same.
testsupport::ReadingOptions withDetails()
{
    testsupport::ReadingOptions options;
    options.characterDetails = true;
    return options;
}

// The details of the run that holds `word`, as the oracle readings describe them.
QString detailsOf(const rtf::RichText &text, const QString &word)
{
    // The opening quote ties the word to the start of a run: “x finds a run that begins with x,
    // not one that holds it further on, as in ax. The first such run decides.
    const QString start = QString::fromUtf8("“") + word;
    for (const QString &line : testsupport::describedReading(text, withDetails())) {
        if (!line.startsWith(start))
            continue;
        // What follows the colour, which every run has.
        const qsizetype color = line.indexOf(" color=");
        // Searching from color + 1 steps over the space that the pattern itself starts with, so
        // this finds the space after the colour's value. A line ending in "color=#000000
        // small-caps" yields "small-caps"; one that ends with the colour yields an empty string.
        // The pattern's leading space also keeps underline-color= from matching.
        const qsizetype details = line.indexOf(u' ', color + 1);
        return details < 0 ? QString() : line.mid(details + 1);
    }
    // Not an empty string, since rows such as \\scaps0 expect one: a run that got lost, or merged
    // with the text before it, must fail there too.
    return "missing: " + word;
}

// Through the control's document: built from the model, read back from it.
rtf::RichText throughDocument(const rtf::RichText &text)
{
    // Nothing but the document passes from one call to the other, so a property that its formats
    // cannot hold is lost here and shows as a difference in the returned model.
    QTextDocument document;
    QTextCursor cursor(&document);
    rtf::insertRichText(cursor, text);
    return rtf::richTextOf(document);
}

// OSTREL_TEST_FIXTURES must be a string literal, since it is joined with "/rtf/" at compile time.
// The name goes without its extension and may carry a subdirectory, as libreoffice/characters
// does.
QString fixturePath(const QString &name)
{
    return QStringLiteral(OSTREL_TEST_FIXTURES "/rtf/") + name + ".rtf";
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot whose name ends in
// _data fills a table, and the slot named like it without the ending then runs once for each row,
// taking its values with QFETCH by column name and type.
class CharacterPropertiesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test function, so the isolation is in place before
    // any control or document is made.
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    // The expected details are compared as a whole string, so a property that turns up unasked
    // fails a row as much as a missing one.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("details"); // of the run that holds "x"

        QTest::newRow("\\scaps small capitals") << QByteArray("{\\scaps x}") << "small-caps";
        QTest::newRow("\\caps all capitals") << QByteArray("{\\caps x}") << "caps";
        // The text before x carries the property, so that x would inherit it if the closing word
        // did nothing. If the two merged into one run, that run would begin with a, and detailsOf
        // would report x as missing.
        QTest::newRow("\\scaps0 ends them") << QByteArray("\\scaps a\\scaps0 x") << "";
        QTest::newRow("\\v hidden") << QByteArray("a{\\v x}") << "hidden";
        QTest::newRow("\\v0 shows again") << QByteArray("\\v a\\v0 x") << "";
        const std::pair<const char *, const char *> underlines[] = {
            {"ul", "solid"},
            {"ulw", "solid-words"},
            {"uldb", "solid-double"},
            {"uld", "dotted"},
            {"uldash", "dash"},
            {"uldashd", "dot-dash"},
            {"uldashdd", "dot-dot-dash"},
            {"ulldash", "long-dash"},
            {"ulth", "solid-bold"},
            {"ulthd", "dotted-bold"},
            {"ulthdash", "dash-bold"},
            {"ulthdashd", "dot-dash-bold"},
            {"ulthdashdd", "dot-dot-dash-bold"},
            {"ulthldash", "long-dash-bold"},
            {"ulwave", "wave"},
            {"ulhwave", "wave-bold"},
            {"ululdbwave", "wave-double"},
        };
        for (const auto &[word, kind] : underlines)
            QTest::addRow("\\%s", word)
                << "{\\" + QByteArray(word) + " x}" << QString("underline=") + kind;
        QTest::newRow("\\uldb0 ends the underline") << QByteArray("\\uldb a\\uldb0 x") << "";
        QTest::newRow("\\ulnone after \\ulwave") << QByteArray("\\ulwave a\\ulnone x") << "";
        QTest::newRow("\\ulc in red")
            << QByteArray("{\\ul\\ulc2 x}") << "underline=solid underline-color=#ff0000";
        // Index 0 is the empty entry of the header's colour table, so no underline-color may be
        // described.
        QTest::newRow("\\ulc0 is the automatic colour, as LibreOffice writes it")
            << QByteArray("{\\uldb\\ulc0 x}") << "underline=solid-double";
        // \\expnd counts quarter points, so 12 / 4 = 3 points; \\expndtw counts twips, twenty to
        // the point, so -10 gives -0.5. The next row states both, and the later word replaces the
        // earlier.
        QTest::newRow("\\expnd in quarter points") << QByteArray("{\\expnd12 x}") << "spacing=3";
        QTest::newRow("\\expndtw after \\expnd wins")
            << QByteArray("{\\expnd12\\expndtw-10 x}") << "spacing=-0.5";
        QTest::newRow("\\charscalex") << QByteArray("{\\charscalex150 x}") << "scale=150";
        // The two languages are separate properties of one run: the second word must add to the
        // first, not replace it.
        QTest::newRow("\\lang and \\langfe")
            << QByteArray("{\\lang1031\\langfe2052 x}") << "language=de-DE language-asian=zh-CN";
        QTest::newRow("\\plain resets them all")
            << QByteArray("\\scaps\\v\\uldb\\ulc2\\expndtw20\\charscalex80\\lang1031 a\\plain x")
            << "";
        // What is set inside a group ends with its brace, without a word that undoes it; x stands
        // outside and must come out bare.
        QTest::newRow("a group restores them")
            << QByteArray("{\\caps\\v\\ulth\\ulc2\\expndtw20\\charscalex80\\lang1031 a}x") << "";
    }

    void reading()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, details);
        QCOMPARE(detailsOf(rtf::readRtf(header + body + "}"), "x"), details);
    }

    // Every property goes into the control's document, comes back from it, is written and read
    // again as it was: the file's model, its document's and the written file's are the same.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The fragments run up to the text and its closing brace and are looked for in one piece,
        // so the order of the words counts, and nothing may stand between the last of them and the
        // text.
        QTest::addColumn<QByteArray>("written"); // in the body of what we write

        QTest::newRow("small capitals") << QByteArray("{\\scaps x}") << QByteArray("\\scaps x}");
        QTest::newRow("all capitals") << QByteArray("{\\caps x}") << QByteArray("\\caps x}");
        QTest::newRow("hidden") << QByteArray("a{\\v x}b") << QByteArray("\\v x}");
        QTest::newRow("double underline in red, after a plain one for other readers")
            << QByteArray("{\\uldb\\ulc2 x}") << QByteArray("\\ul\\uldb\\ulc1 x}");
        QTest::newRow("words underlined")
            << QByteArray("{\\ulw x y}") << QByteArray("\\ul\\ulw x y}");
        QTest::newRow("thick dotted underline")
            << QByteArray("{\\ulthd x}") << QByteArray("\\ul\\ulthd x}");
        QTest::newRow("double wave underline")
            << QByteArray("{\\ululdbwave x}") << QByteArray("\\ul\\ululdbwave x}");
        // 60 twips are 3 points, or 12 quarter points. \\expndtw comes last because the later word
        // wins, and it has the finer unit.
        QTest::newRow("letter spacing, in quarter points and twips")
            << QByteArray("{\\expndtw60 x}") << QByteArray("\\expnd12\\expndtw60 x}");
        // -7 twips are -1.4 quarter points, which \\expnd can state no better than as -1; the
        // exact value survives in \\expndtw.
        QTest::newRow("narrowed letters")
            << QByteArray("{\\expndtw-7 x}") << QByteArray("\\expnd-1\\expndtw-7 x}");
        QTest::newRow("wide letters")
            << QByteArray("{\\charscalex150 x}") << QByteArray("\\charscalex150 x}");
        QTest::newRow("languages") << QByteArray("{\\lang1031\\langfe1041\\langnp1031 x}")
                                   << QByteArray("\\lang1031\\langfe1041\\langnp1031 x}");
        // The run switches off what its style sets. The writer has to state the zeros and the 100
        // percent here, though they are the defaults, or the difference between the run and its
        // style would be lost.
        QTest::newRow("a character style's, undone in a run")
            << QByteArray("{\\stylesheet{\\*\\cs10 \\scaps\\v\\expndtw20\\charscalex80 Key;}}"
                          "{\\cs10\\scaps0\\v0\\expndtw0\\charscalex100 x}")
            << QByteArray("{\\plain\\scaps0\\v0\\expndtw0\\charscalex100\\cs10 x}");
        QTest::newRow("all at once, with bold")
            << QByteArray("{\\b\\scaps\\ulwave\\ulc2\\v\\expndtw20\\charscalex90\\lang1036 x}")
            << QByteArray("\\b\\ul\\ulwave\\ulc1\\scaps\\v\\expnd4\\expndtw20\\charscalex90"
                          "\\lang1036 x}");
    }

    void roundTrip()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, written);
        const rtf::RichText read = rtf::readRtf(header + body + "}");
        const rtf::RichText shown = throughDocument(read);
        // The loop below uses one index for both lists. QCOMPARE leaves the function when the
        // sizes differ, so the index stays in range.
        QCOMPARE(shown.formats.size(), read.formats.size());
        for (size_t i = 0; i < read.formats.size(); ++i)
            QVERIFY(shown.formats[i] == read.formats[i]);
        // Written from the model that came back from the document, so the fragment shows what a
        // save from the control would hold.
        const QByteArray rtf = rtf::writeRtf(shown);
        QVERIFY2(rtf.contains(written), rtf.constData());
        // The written text, read and put into a new document, has to give the same formats and
        // then the same bytes, so that saving once more changes nothing.
        const rtf::RichText again = throughDocument(rtf::readRtf(rtf));
        QVERIFY(again.formats == shown.formats);
        QCOMPARE(rtf::writeRtf(again), rtf);
    }

    // Shown as Qt draws them: the nearest underline style Qt has, capitals by the font, spacing
    // in pixels at 96 dpi, width as the font's stretch.
    void shownAsQtCan_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("property");
        // A QVariant, because the properties looked at are enum values, numbers and a colour.
        QTest::addColumn<QVariant>("value");

        QTest::newRow("small capitals")
            << QByteArray("{\\scaps x}") << int(QTextFormat::FontCapitalization)
            << QVariant(int(QFont::SmallCaps));
        QTest::newRow("all capitals")
            << QByteArray("{\\caps x}") << int(QTextFormat::FontCapitalization)
            << QVariant(int(QFont::AllUppercase));
        // The double line has to be kept in the document beside this style, since roundTrip
        // expects it back from there.
        QTest::newRow("double underline as a single line")
            << QByteArray("{\\uldb x}") << int(QTextFormat::TextUnderlineStyle)
            << QVariant(int(QTextCharFormat::SingleUnderline));
        QTest::newRow("thick dash-dot underline as dash-dot")
            << QByteArray("{\\ulthdashd x}") << int(QTextFormat::TextUnderlineStyle)
            << QVariant(int(QTextCharFormat::DashDotLine));
        QTest::newRow("dotted underline")
            << QByteArray("{\\uld x}") << int(QTextFormat::TextUnderlineStyle)
            << QVariant(int(QTextCharFormat::DotLine));
        QTest::newRow("heavy wave underline as a wave")
            << QByteArray("{\\ulhwave x}") << int(QTextFormat::TextUnderlineStyle)
            << QVariant(int(QTextCharFormat::WaveUnderline));
        QTest::newRow("underline colour")
            << QByteArray("{\\ul\\ulc2 x}") << int(QTextFormat::TextUnderlineColor)
            << QVariant(QColor(Qt::red));
        // 60 twips / 20 = 3 points, and 3 * 96 / 72 = 4 pixels.
        QTest::newRow("letter spacing of 3 points is 4 pixels")
            << QByteArray("{\\expndtw60 x}") << int(QTextFormat::FontLetterSpacing)
            << QVariant(4.0);
        QTest::newRow("width") << QByteArray("{\\charscalex150 x}") << int(QTextFormat::FontStretch)
                               << QVariant(150);
    }

    void shownAsQtCan()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, property);
        QFETCH(QVariant, value);
        QTextDocument document;
        QTextCursor cursor(&document);
        rtf::insertRichText(cursor, rtf::readRtf(header + body + "}"));
        // A cursor's charFormat() is that of the character before it, so position 1 gives the
        // format of x.
        cursor.setPosition(1);
        const QVariant shown = cursor.charFormat().property(property);
        // An enum value, an int and a double can all be compared as doubles; a colour cannot and
        // goes through its brush. A property that is not set reads as 0, or as black, which no row
        // expects, so it fails.
        if (value.userType() == QMetaType::QColor)
            QCOMPARE(shown.value<QBrush>().color(), value.value<QColor>());
        else
            QCOMPARE(shown.toDouble(), value.toDouble());
    }

    // The control's Underline command underlines plainly, whatever kind the text had before.
    void underlineCommandGivesAPlainUnderline()
    {
        RichTextBox box;
        box.setTextRTF(header + "{\\uldb x}}");
        box.setSelStart(0);
        box.setSelLength(1);
        // Taken off first, so that the next call starts from text without an underline. Had the
        // double line outlived this, the reading would be underline=solid-double.
        box.setSelUnderline(false);
        box.setSelUnderline(true);
        QCOMPARE(detailsOf(rtf::richTextOf(*box.document()), "x"), "underline=solid");
    }

    // HTML pasted from LibreOffice or a browser keeps what Qt's import brings of these, and
    // writes it out.
    void pastedHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("font-variant: small-caps")
            << "<span style=\"font-variant:small-caps\">x</span>"
            << "small-caps" << QByteArray("\\scaps");
        QTest::newRow("text-transform: uppercase")
            << "<span style=\"text-transform:uppercase\">x</span>"
            << "caps" << QByteArray("\\caps");
        // 2 pixels at 96 dpi are 2 * 72 / 96 = 1.5 points, which is 30 twips or 6 quarter points.
        QTest::newRow("letter-spacing: 2px") << "<span style=\"letter-spacing:2px\">x</span>"
                                             << "spacing=1.5" << QByteArray("\\expnd6\\expndtw30");
        QTest::newRow("text-decoration: underline") << "<u>x</u>"
                                                    << "underline=solid" << QByteArray("\\ul");
    }

    void pastedHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, details);
        QFETCH(QByteArray, written);
        QTextDocument document;
        // Our RTF reader has no part in this: Qt turns the HTML's styles into character formats,
        // and the model is built from those alone.
        QTextCursor(&document).insertFragment(QTextDocumentFragment::fromHtml(html));
        const rtf::RichText text = rtf::richTextOf(document);
        QCOMPARE(detailsOf(text, "x"), details);
        // A bare control word is looked for anywhere in the output; which kind of underline it
        // stands for is settled by the details compared above.
        QVERIFY2(rtf::writeRtf(text).contains(written), rtf::writeRtf(text).constData());
    }

    // LibreOffice's oracle: what it reads of these properties from the fixture it wrote, it
    // reads from our Save As of it too.
    void libreOfficeReadsTheFixtureAfterOurSave()
    {
        FIND_ORACLE(soffice, "soffice");
        // Removed with its files when the function is left, also when a failed check returns
        // early.
        QTemporaryDir directory;
        const QString original = directory.filePath("characters.rtf");
        QVERIFY(QFile::copy(fixturePath("libreoffice/characters"), original));
        // Loaded and saved by the control, so the text passes through its document on the way and
        // not just through the reader and writer.
        RichTextBox box;
        QVERIFY(box.LoadFile(original, platform::FileFormat::RichText));
        const QString ours = directory.filePath("ours.rtf");
        QVERIFY(box.SaveFile(ours, platform::FileFormat::RichText));

        const QString theirs = testsupport::convertedByOracle(soffice, original, "fodt");
        const QString ourSaved = testsupport::convertedByOracle(soffice, ours, "fodt");
        QVERIFY(!theirs.isEmpty() && !ourSaved.isEmpty());
        // Checked below to hold the listed properties before it is compared, since two readings
        // that both lacked one would agree. " caps" is written with its space so that small-caps
        // does not count for it.
        const QStringList expected
            = testsupport::describedFlatOdt(testsupport::fileContents(theirs), withDetails());
        // The fixture states each of them at least once; LibreOffice does not read the underline
        // colour that it writes (\\ulc).
        for (const char *detail : {"small-caps",
                                   " caps",
                                   "hidden",
                                   "underline=solid-double",
                                   "underline=wave-bold",
                                   "spacing=3",
                                   "scale=150",
                                   "language=de-DE"})
            QVERIFY2(!expected.filter(detail).isEmpty(), detail);
        QCOMPARE(testsupport::describedFlatOdt(testsupport::fileContents(ourSaved), withDetails()),
                 expected);
    }

    // What LibreOffice reads of these properties from runs that we wrote is what we read: each
    // property alone, and some of them together. It reads no underline colour.
    void libreOfficeReadsWhatWeWrite()
    {
        FIND_ORACLE(soffice, "soffice");
        // The loop below also combines these by index, so a word added or moved changes which of
        // them meet in a run.
        const QList<QByteArray> words = {"\\scaps",      "\\caps",         "\\v",
                                         "\\ul",         "\\uldb",         "\\ulw",
                                         "\\uld",        "\\uldash",       "\\uldashd",
                                         "\\uldashdd",   "\\ulldash",      "\\ulth",
                                         "\\ulthd",      "\\ulthdash",     "\\ulthdashd",
                                         "\\ulthdashdd", "\\ulthldash",    "\\ulwave",
                                         "\\ulhwave",    "\\ululdbwave",   "\\expndtw-10",
                                         "\\expndtw40",  "\\charscalex66", "\\charscalex200",
                                         "\\lang1031",   "\\lang1036",     "\\langfe1041",
                                         "\\langfe2052"};
        QByteArray body = header;
        for (qsizetype i = 0; i < words.size(); ++i) {
            // Every run states its languages, which LibreOffice otherwise takes from its own
            // default.
            body += "{\\lang2057\\langfe2052" + words[i];
            if (i % 3 == 1)
                body += words[(i * 7) % words.size()] + words[(i * 11) % words.size()];
            // The space before "run" ends the last control word and is not text. Of the two spaces
            // in the next group, the first does the same and the second is text: a blank without
            // the run's properties, which keeps neighbours apart.
            body += " run" + QByteArray::number(i) + "}{\\lang2057\\langfe2052  }";
        }
        body += "}";
        QTemporaryDir directory;
        RichTextBox box;
        box.setTextRTF(body);
        const QString ours = directory.filePath("ours.rtf");
        QVERIFY(box.SaveFile(ours, platform::FileFormat::RichText));
        const QString converted = testsupport::convertedByOracle(soffice, ours, "fodt");
        QVERIFY(!converted.isEmpty());
        // A second control loads the saved file, so both readings start from the same bytes and
        // not from the body put together above.
        RichTextBox ourReading;
        QVERIFY(ourReading.LoadFile(ours, platform::FileFormat::RichText));
        QCOMPARE(
            testsupport::describedFlatOdt(testsupport::fileContents(converted), withDetails()),
            testsupport::describedReading(rtf::richTextOf(*ourReading.document()), withDetails()));
    }

    // AbiWord underlines every kind of underline we write, and hides hidden text, as we read
    // them; it knows no capitals, spacing or width.
    void abiWordReadsWhatWeWrite()
    {
        FIND_ORACLE(abiword, "abiword");
        QByteArray body = header;
        for (const char *word : {"ul",
                                 "ulw",
                                 "uldb",
                                 "uld",
                                 "uldash",
                                 "uldashd",
                                 "uldashdd",
                                 "ulldash",
                                 "ulth",
                                 "ulthd",
                                 "ulthdash",
                                 "ulthdashd",
                                 "ulthdashdd",
                                 "ulthldash",
                                 "ulwave",
                                 "ulhwave",
                                 "ululdbwave",
                                 "v"})
            body += QByteArray("{\\") + word + ' ' + word + "} ";
        body += "}";
        QTemporaryDir directory;
        RichTextBox box;
        box.setTextRTF(body);
        const QString ours = directory.filePath("ours.rtf");
        QVERIFY(box.SaveFile(ours, platform::FileFormat::RichText));
        const QString converted = testsupport::convertedByOracle(abiword, ours, "abw");
        QVERIFY(!converted.isEmpty());
        RichTextBox ourReading;
        QVERIFY(ourReading.LoadFile(ours, platform::FileFormat::RichText));
        QCOMPARE(testsupport::describedAbiWord(testsupport::fileContents(converted),
                                               testsupport::abiWordOptions()),
                 testsupport::describedReading(rtf::richTextOf(*ourReading.document()),
                                               testsupport::abiWordOptions()));
    }
};

// QTEST_MAIN sets up a GUI application, which the control and the text documents need for their
// fonts. The moc file is included after it because a class with Q_OBJECT is declared in this
// source file.
QTEST_MAIN(CharacterPropertiesTest)
#include "character_properties_test.moc"
