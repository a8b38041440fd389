#include "platform/control/rich_text_box.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"
#include "support/test_support.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMimeData>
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
        names << text.formats[size_t(run.format)].font.name;
    return names;
}

// Per run, its font table entry as the file gives it.
QStringList fontEntries(const rtf::RichText &text)
{
    QStringList entries;
    for (const rtf::TextRun &run : text.runs) {
        const rtf::Font &font = text.formats[size_t(run.format)].font;
        entries
            << QString("%1 (%2) kind %3").arg(font.name, font.alternative).arg(int(font.family));
    }
    return entries;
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
        QTest::newRow("not installed, its alternative installed")
            << QByteArray("{\\f1\\fswiss Ostrel Missing{\\*\\falt Liberation Serif};}")
            << "Ostrel Missing"
            << "Liberation Serif";
        QTest::newRow("not installed, nor its alternative, which the system stands a face in for")
            << QByteArray("{\\f1\\fmodern Ostrel Missing{\\*\\falt Courier New};}")
            << "Ostrel Missing" << QFontInfo(QFont("Courier New")).family();
        // The oracles are fontconfig's generic families.
        QTest::newRow("not installed, nor its alternative, a serif one")
            << QByteArray("{\\f1\\froman Ostrel Missing{\\*\\falt Ostrel Missing Too};}")
            << "Ostrel Missing" << QFontInfo(QFont("serif")).family();
        QTest::newRow("not installed, a fixed-pitch one")
            << QByteArray("{\\f1\\fmodern\\fcharset0 Ostrel Missing;}") << "Ostrel Missing"
            << QFontInfo(QFont("monospace")).family();
        QTest::newRow("not installed, of no kind: the document's default")
            << QByteArray("{\\f1\\fnil Ostrel Missing;}") << "Ostrel Missing" << documentDefault;
        QTest::newRow("not installed, decorative: the document's default")
            << QByteArray("{\\f1\\fdecor Ostrel Missing;}") << "Ostrel Missing" << documentDefault;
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
        QCOMPARE(rtf::fontOf(format).name, name);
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
            names.insert(rtf::fontOf(format).name);
            QVERIFY2(isInstalled(shownFamily(format)), qPrintable(shownFamily(format)));
        }
        QCOMPARE(names.size(), fonts);
        QCOMPARE(rtf::fontOf(formats.back()).name, QString("Ostrel Missing %1").arg(fonts));
        QCOMPARE(shownFamily(formats.back()), documentDefault);
    }

    // Saving writes the font table entries the file gave, whatever face showed them.
    void savingKeepsEveryFont()
    {
        const QByteArray rtf = wordPerFont("{\\f1\\froman Liberation Serif;}{\\f2\\fswiss Arial;}"
                                           "{\\f3\\fmodern Ostrel Missing{\\*\\falt Courier New};}"
                                           "{\\f4 ostrel missing;}{\\f5\\fdecor Ostrel Missing;}"
                                           "{\\f6 Ostrel Six{\\*\\falt Ostrel;Alternative};}",
                                           6);
        QTextDocument document;
        load(document, rtf);
        const QByteArray saved = rtf::writeRtf(rtf::richTextOf(document));
        QCOMPARE(fontEntries(rtf::readRtf(saved)), fontEntries(rtf::readRtf(rtf)));
        QVERIFY2(saved.contains("\\fmodern\\fcharset0 Ostrel Missing{\\*\\falt Courier New};"),
                 saved.constData());
        QCOMPARE(fontNames(rtf::readRtf(saved)).value(3), QString("ostrel missing"));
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
        QCOMPARE(rtf::fontOf(format).name, QString("Ostrel Missing"));
        QVERIFY(isInstalled(shownFamily(format)));
        QCOMPARE(fontNames(rtf::readRtf(box.TextRTF().toLatin1())).value(0),
                 QString("Ostrel Missing"));
    }

    // Copied and pasted within the editor, text keeps its font as the file gave it.
    void copyAndPasteKeepTheFont()
    {
        platform::RichTextBox box;
        box.setTextRTF(
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Ostrel Missing{\\*\\falt Ostrel Too};}}"
            "\\f0 word}");
        box.setSelStart(0);
        box.setSelLength(4);
        box.copy();
        // Other programs get the text and markup as before.
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(copied->text(), QString("word"));
        QVERIFY(copied->html().contains("word"));
        box.setSelStart(4);
        box.setSelLength(0);
        box.paste();
        QCOMPARE(box.Text(), QString("wordword"));
        const rtf::RichText saved = rtf::readRtf(box.TextRTF().toLatin1());
        QCOMPARE(fontEntries(saved), QStringList{"Ostrel Missing (Ostrel Too) kind 1"});
    }
};

QTEST_MAIN(InstalledFontsTest)
#include "installed_fonts_test.moc"
