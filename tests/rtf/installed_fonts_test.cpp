#include "platform/control/rich_text_box.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"
#include "support/test_support.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Installed on every machine the project is built on, and no desktop's default face.
const QString documentDefault = "Liberation Mono";

// A document of one word per font of the table, \f1 on, each word a paragraph of its own.
QByteArray wordPerFont(const QByteArray &fontTable, int fonts)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}" + fontTable + "}\n";
    for (int font = 1; font <= fonts; ++font)
        rtf += "{\\f" + QByteArray::number(font) + " word" + QByteArray::number(font) + "}\\par\n";
    return rtf + "}";
}

void load(QTextDocument &document, const QByteArray &rtf)
{
    document.setDefaultFont(QFont(documentDefault));
    QTextCursor cursor(&document);
    rtf::insertRichText(cursor, rtf::readRtf(rtf));
}

// Per paragraph, the character format of its text.
QList<QTextCharFormat> wordFormats(const QTextDocument &document)
{
    QList<QTextCharFormat> formats;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.length() > 1)
            formats << block.begin().fragment().charFormat();
    }
    return formats;
}

QString shownFamily(const QTextCharFormat &format)
{
    return format.fontFamilies().toStringList().value(0);
}

bool isInstalled(const QString &family)
{
    static const QStringList installed = QFontDatabase::families();
    return installed.contains(family);
}

QStringList fontNames(const rtf::RichText &text)
{
    QStringList names;
    for (const rtf::TextRun &run : text.runs)
        names << text.formats[size_t(run.format)].font;
    return names;
}

} // namespace

class InstalledFontsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void fontIsShownInAnInstalledFamily_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");

        QTest::newRow("installed")
            << QByteArray("{\\f1\\froman Liberation Serif;}") << "Liberation Serif"
            << "Liberation Serif";
        QTest::newRow("installed, in other letter case")
            << QByteArray("{\\f1 liberation SANS;}") << "liberation SANS"
            << "Liberation Sans";
        // The oracle is Qt's own matching, which asks fontconfig: Liberation Sans on Debian.
        QTest::newRow("not installed, one the system stands a face in for")
            << QByteArray("{\\f1\\fswiss Arial;}") << "Arial" << QFontInfo(QFont("Arial")).family();
    }

    void fontIsShownInAnInstalledFamily()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QTextDocument document;
        load(document, wordPerFont(entry, 1));
        const QTextCharFormat format = wordFormats(document).value(0);
        QCOMPARE(shownFamily(format), shown);
        QVERIFY(isInstalled(shownFamily(format)));
        QCOMPARE(rtf::fontName(format), name);
    }

    // A generated or hostile font table: every word keeps its own font's name and format, and is
    // shown in an installed family, those beyond the first few in the document's default one.
    void largeFontTableShowsInInstalledFamilies()
    {
        constexpr int fonts = 200;
        QByteArray table;
        for (int font = 1; font <= fonts; ++font)
            table += "{\\f" + QByteArray::number(font) + " Ostrel Missing "
                     + QByteArray::number(font) + ";}";
        QTextDocument document;
        load(document, wordPerFont(table, fonts));

        const QList<QTextCharFormat> formats = wordFormats(document);
        QCOMPARE(formats.size(), fonts);
        QSet<QString> names;
        for (const QTextCharFormat &format : formats) {
            names.insert(rtf::fontName(format));
            QVERIFY2(isInstalled(shownFamily(format)), qPrintable(shownFamily(format)));
        }
        QCOMPARE(names.size(), fonts);
        QCOMPARE(rtf::fontName(formats.back()), QString("Ostrel Missing %1").arg(fonts));
        QCOMPARE(shownFamily(formats.back()), documentDefault);
    }

    // Saving writes the names the file gave, whatever face showed them.
    void savingKeepsEveryFontName()
    {
        const QByteArray rtf = wordPerFont("{\\f1 Liberation Serif;}{\\f2 Arial;}"
                                           "{\\f3 Ostrel Missing;}{\\f4 ostrel missing;}",
                                           4);
        QTextDocument document;
        load(document, rtf);
        const rtf::RichText written = rtf::readRtf(rtf::writeRtf(rtf::richTextOf(document)));
        QCOMPARE(fontNames(written), fontNames(rtf::readRtf(rtf)));
        QVERIFY(fontNames(written).contains("ostrel missing"));
    }

    // The Font command names the font as the reader does: an uninstalled name typed in shows in
    // an installed family, and is what a save writes.
    void fontCommandKeepsTheName()
    {
        platform::RichTextBox box;
        box.setText("one two");
        box.setSelStart(0);
        box.setSelLength(3);
        box.setSelFontName("Ostrel Missing");
        const QTextCharFormat format = box.document()->begin().begin().fragment().charFormat();
        QCOMPARE(rtf::fontName(format), QString("Ostrel Missing"));
        QVERIFY(isInstalled(shownFamily(format)));
        QCOMPARE(fontNames(rtf::readRtf(box.TextRTF().toLatin1())).value(0),
                 QString("Ostrel Missing"));
    }
};

QTEST_MAIN(InstalledFontsTest)
#include "installed_fonts_test.moc"
