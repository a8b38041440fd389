/*
 * Checks how text gets into and out of a RichTextBox: through files loaded and saved as RTF or
 * plain text, and through RTF strings set directly. It also tests the plain-text decoder and the
 * right-to-left check without a box. Most file tests write raw bytes into a temporary directory,
 * run LoadFile or SaveFile, then compare the box's text, formatting and history, or the bytes on
 * disk, with what is expected. The failure tests compare the state before and after, since a
 * failed load must leave the document alone and a failed save the files. Each test makes its own
 * box, so no document state passes between them.
 */
#include "rtf/plain_text.h"
#include "platform/control/rich_text_box.h"
#include "support/raw_named_files.h"
#include "support/rich_document.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextCursor>

using platform::FileFormat;
using platform::RichTextBox;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// non-empty bytes also fails when the file is missing.
QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return only from this helper: a failure here is recorded, but the calling
// test runs on. The bytes are flushed when the QFile goes out of scope, so callers can load the
// file straight away.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// "Bold" bold and centred, then "plain" in a second paragraph.
void fillFormattedDocument(RichTextBox &box)
{
    box.setText("Bold\nplain");
    box.setSelStart(0);
    // Positions 0 to 3 are "Bold" and 4 is the line break, so the second paragraph starts at 5 and
    // keeps its own format.
    box.setSelLength(4);
    box.setSelBold(true);
    box.setSelAlignment(platform::Alignment::Center);
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name, which runs once per row.
class RichTextBoxFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void plainTextDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");

        // The literal is split because a hex escape takes as many hex digits as follow: the "caf"
        // would otherwise become part of \xbf.
        QTest::newRow("UTF-8 mark") << QByteArray("\xef\xbb\xbf"
                                                  "caf\xc3\xa9")
                                    << QString::fromUtf8("café");
        // The length must be given: without it the array would end at the first zero byte, after
        // "a", and hold 3 bytes instead of 6.
        QTest::newRow("UTF-16 LE mark") << QByteArray("\xff\xfe"
                                                      "a\0\xe9\0",
                                                      6)
                                        << QString::fromUtf8("aé");
        QTest::newRow("UTF-16 BE mark")
            << QByteArray("\xfe\xff\0a\0\xe9", 6) << QString::fromUtf8("aé");
        QTest::newRow("valid UTF-8 without a mark")
            << QByteArray("\xe2\x82\xac 1") << QString::fromUtf8("€ 1");
        // In UTF-8 the byte E9 must be followed by continuation bytes, and a space is none, so the
        // whole input falls back. Byte 80 is the euro sign in Windows-1252 but a control character
        // in Latin-1, which tells the two apart.
        QTest::newRow("not UTF-8: Windows-1252")
            << QByteArray("caf\xe9 \x80") << QString::fromUtf8("café €");
        // C3 opens a two-byte character that never ends. It must neither be dropped nor turn into
        // a replacement character.
        QTest::newRow("UTF-8 cut in a character: Windows-1252")
            << QByteArray("a\xc3") << QString::fromUtf8("aÃ");
        // CR LF must count as one line end, not two.
        QTest::newRow("CR LF and lone CR") << QByteArray("a\r\nb\rc\nd") << "a\nb\nc\nd";
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void plainTextDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        // The result is compared with an optional that holds a value, so the empty input must
        // decode to an empty string and not be refused.
        QCOMPARE(rtf::decodePlainText(bytes), std::optional(expected));
    }

    void binaryIsNotText()
    {
        // Zero bytes occur in the UTF-16 rows above too, but those begin with a byte order mark.
        // The length keeps the two trailing zeros in the array.
        QCOMPARE(rtf::decodePlainText(QByteArray("PK\x03\x04\0\0", 6)), std::nullopt);
    }

    // A load skips marking right-to-left paragraphs when this check finds no right-to-left
    // letter, so it must know every one of them, in every plane; and it must let ordinary text
    // of other scripts, punctuation and emoji through, or nothing is skipped.
    void rightToLeftLettersAreNeverMissed()
    {
        for (char32_t code = 0; code <= 0x10ffff; ++code) {
            // Codes above U+FFFF become two UTF-16 units here, so the check is also tried on
            // surrogate pairs.
            const QString character = QString::fromUcs4(&code, 1);
            // Only a missed letter fails: the check may answer yes too often for a single
            // character, and the text after the loop sets a bound to that.
            if (character.isRightToLeft() && !rtf::mayHoldRightToLeft(character))
                QFAIL(qPrintable(QString("U+%1 is missed").arg(uint(code), 4, 16, QChar('0'))));
        }
        // The emoji is stored as the surrogates D83D DE00, so a check that took every surrogate
        // for a possible right-to-left letter would fail here.
        QVERIFY(!rtf::mayHoldRightToLeft(QString::fromUtf8("Latin, Кириллица, 漢字, € – "
                                                           "“quotes”… 😀\n")));
    }

    void loadFileReadsRtfAndPlainText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("RTF") << QByteArray("{\\rtf1 {\\b a}\\par b}") << "a\nb";
        QTest::newRow("plain text with CR LF") << QByteArray("a\r\nb") << "a\nb";
        // The leading space keeps the file from starting with the RTF header, so its markup is
        // shown as text.
        QTest::newRow("plain text that holds markup") << QByteArray(" {\\rtf1 a}") << " {\\rtf1 a}";
        QTest::newRow("empty file") << QByteArray() << QString();
    }

    // Every row is loaded as RichText from a file named doc.rtf, so only the contents can decide
    // between RTF and plain text.
    void loadFileReadsRtfAndPlainText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        testsupport::TemporaryWorkingDirectory directory;
        const QString path = directory.filePath("doc.rtf");
        writeFile(path, bytes);

        RichTextBox box;
        box.setText("old");
        // Marks the old text as saved, which the undo check at the end depends on.
        box.document()->setModified(false);
        const base::Result<void> loaded = box.LoadFile(path, FileFormat::RichText);
        QVERIFY2(loaded, qPrintable(loaded.error()));
        QCOMPARE(box.Text(), expected);
        QCOMPARE(box.SelStart(), 0);
        // A file loaded over a saved document starts a fresh history.
        QVERIFY(!box.document()->isUndoAvailable());
    }

    void loadAsPlainTextShowsMarkup()
    {
        testsupport::TemporaryWorkingDirectory directory;
        writeFile(directory.filePath("doc.rtf"), "{\\rtf1 a}");
        RichTextBox box;
        // With PlainText, even a file that starts with the RTF header is not parsed.
        QVERIFY(box.LoadFile(directory.filePath("doc.rtf"), FileFormat::PlainText));
        QCOMPARE(box.Text(), QString("{\\rtf1 a}"));
    }

    void loadFailureLeavesTheDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "missing.rtf"
                                      << "No such file or directory";
        QTest::newRow("a folder") << "folder"
                                  << "directory";
        QTest::newRow("binary file") << "binary.bin"
                                     << "binary";
        // file.txt is a regular file, so the system cannot look up a name beneath it.
        QTest::newRow("a path under a regular file") << "file.txt/x.rtf"
                                                     << "Not a directory";
    }

    void loadFailureLeavesTheDocument()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        testsupport::TemporaryWorkingDirectory directory;
        QDir(directory.path()).mkdir("folder");
        // The length of 10 counts the two zero bytes at the end, which a plain literal would lose.
        writeFile(directory.filePath("binary.bin"), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
        writeFile(directory.filePath("file.txt"), "text");

        RichTextBox box;
        fillFormattedDocument(box);
        // RTF is compared rather than Text, so that lost bold or centring would be noticed as
        // well.
        const QString before = box.TextRTF();
        const base::Result<void> loaded
            = box.LoadFile(directory.filePath(name), FileFormat::RichText);
        QVERIFY(!loaded);
        QVERIFY2(loaded.error().contains(reason, Qt::CaseInsensitive), qPrintable(loaded.error()));
        QCOMPARE(box.TextRTF(), before);
        // The last step in the history is still the centring, so undoing it leaves the text alone.
        // A step left behind by the failed load could bring up other text.
        box.undo();
        QCOMPARE(box.Text(), QString("Bold\nplain"));
    }

    void namesThatAreNoUtf8OpenAndSave_data()
    {
        QTest::addColumn<QByteArray>("folder"); // under the temporary one; empty: none
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("newName");
        QTest::newRow("café.rtf in Latin-1")
            << QByteArray() << QByteArray("caf\xe9.rtf") << QByteArray("n\xe9w.rtf");
        // C3 needs a continuation byte after it, and the full stop is none.
        QTest::newRow("a name cut short in a character")
            << QByteArray() << QByteArray("a\xc3.rtf") << QByteArray("\xc3.rtf");
        // Here the file names are plain ASCII and only the folder's name is invalid UTF-8, so the
        // directory part of the path is tested by itself.
        QTest::newRow("a folder in Latin-1")
            << QByteArray("d\xe9j\xe0") << QByteArray("notes.rtf") << QByteArray("new.rtf");
    }

    // Qt spells such a name otherwise: it found no file by it, and would have saved another.
    void namesThatAreNoUtf8OpenAndSave()
    {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, newName);
        testsupport::TemporaryWorkingDirectory directory;
        testsupport::RawNamedFiles files(directory.path());
        if (!folder.isEmpty())
            QVERIFY(files.makeFolder(folder));
        const QByteArray in = folder.isEmpty() ? QByteArray() : folder + "/";
        QVERIFY(files.write(in + name, "{\\rtf1 {\\b old} text}"));
        // The second save below creates this file. It is registered beforehand because a failing
        // check returns from the test at once.
        files.removeLater(in + newName);

        RichTextBox box;
        const base::Result<void> loaded = box.LoadFile(files.path(in + name), FileFormat::RichText);
        QVERIFY2(loaded, qPrintable(loaded ? QString() : loaded.error()));
        QCOMPARE(box.Text(), QString("old text"));

        box.setText("saved again");
        QVERIFY(box.SaveFile(files.path(in + name), FileFormat::PlainText));
        QVERIFY(box.SaveFile(files.path(in + newName), FileFormat::PlainText));
        // Exactly these two names may exist: a save under another spelling would add a third.
        // Sorting matters for the last row, where "new.rtf" comes before "notes.rtf".
        QList<QByteArray> expected{name, newName};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(files.listing(folder), expected);
        QCOMPARE(files.bytes(in + name), QByteArray("saved again"));
        QCOMPARE(files.bytes(in + newName), QByteArray("saved again"));
    }

    void saveFileWritesRtfAndPlainText()
    {
        testsupport::TemporaryWorkingDirectory directory;
        RichTextBox box;
        fillFormattedDocument(box);
        // Position 5 is the start of "plain", just after the line break at 4, so the insertion
        // goes before that word and takes its unbolded format.
        box.setSelStart(5);
        box.setSelText(QString::fromUtf8("no\u00a0break "));
        QVERIFY(box.SaveFile(directory.filePath("doc.rtf"), FileFormat::RichText));
        QVERIFY(box.SaveFile(directory.filePath("doc.txt"), FileFormat::PlainText));

        const QByteArray rtf = fileContents(directory.filePath("doc.rtf"));
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
        // Latin-1 maps each byte to the character of the same value, so this compares the file
        // with TextRTF byte for byte.
        QCOMPARE(QString::fromLatin1(rtf), box.TextRTF());
        // UTF-8 without a mark, LF line ends, the no-break space kept.
        QCOMPARE(fileContents(directory.filePath("doc.txt")),
                 QByteArray("Bold\nno\xc2\xa0"
                            "break plain"));

        RichTextBox loaded;
        QVERIFY(loaded.LoadFile(directory.filePath("doc.rtf"), FileFormat::RichText));
        QCOMPARE(loaded.Text(), box.Text());
        // Position 1 lies inside "Bold", and position 7 below lies after "no" in the second
        // paragraph, so both carets are clear of the paragraph's edges.
        loaded.setSelStart(1);
        QCOMPARE(loaded.SelBold(), std::optional(true));
        QCOMPARE(loaded.SelAlignment(), std::optional(platform::Alignment::Center));
        loaded.setSelStart(7);
        QCOMPARE(loaded.SelBold(), std::optional(false));
    }

    // Plain text shows a table's cells split by tabs and its rows by line ends, without the
    // pictures, which it cannot hold.
    void plainTextOfTablesListsAndPictures()
    {
        testsupport::TemporaryWorkingDirectory directory;
        RichTextBox box;
        box.setTextRTF(testsupport::richDocumentRtf());
        QVERIFY(box.SaveFile(directory.filePath("doc.txt"), FileFormat::PlainText));
        // The two spaces in "A picture  here." are those on either side of the picture, which
        // itself leaves nothing behind.
        QCOMPARE(QString::fromUtf8(fileContents(directory.filePath("doc.txt"))),
                 QString("See the site, old and marked wordz.\nfirst bullet\nsecond bullet\n"
                         "numbered\nnorth west\tnorth east\nsouth west\tsouth east\n"
                         "A picture  here."));
    }

    void saveFailureLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder"
                                  << "directory";
        QTest::newRow("a path under a regular file") << "old.rtf/x.rtf"
                                                     << "Not a directory";
        // The name has 304 characters, more than the 255 bytes that common Linux file systems
        // allow for one.
        QTest::newRow("an over-long name") << QString(300, u'n') + ".rtf"
                                           << "File name too long";
        // An absolute path, so this save aims outside the temporary directory, at a place where no
        // ordinary file can be created.
        QTest::newRow("a path under /proc") << "/proc/ostrel-edit-test.rtf"
                                            << "No such file or directory";
    }

    void saveFailureLeavesTheOldFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        testsupport::TemporaryWorkingDirectory directory;
        QDir(directory.path()).mkdir("folder");
        writeFile(directory.filePath("old.rtf"), "old contents");

        RichTextBox box;
        box.setText("new");
        // QDir::filePath returns an absolute name unchanged, which the /proc row needs, and joins
        // the others to the temporary directory.
        const base::Result<void> saved
            = box.SaveFile(QDir(directory.path()).filePath(name), FileFormat::RichText);
        QVERIFY(!saved);
        QVERIFY2(saved.error().contains(reason, Qt::CaseInsensitive), qPrintable(saved.error()));
        QCOMPARE(fileContents(directory.filePath("old.rtf")), QByteArray("old contents"));
        // Besides the old contents, the listing is checked, so that a partly written file left
        // beside the old one would be found.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files), QStringList{"old.rtf"});
        QVERIFY(QDir(directory.filePath("folder")).isEmpty());
        QVERIFY(!QFile::exists("/proc/ostrel-edit-test.rtf"));
    }

    void setTextRtfReplacesTheDocument()
    {
        RichTextBox box;
        box.setText("old");
        // "new" takes positions 0 to 2 and "text" starts at 4, so the carets at 1 and 5 below each
        // stand inside one of the words.
        box.setTextRTF("{\\rtf1 {\\b new}\\par text}");
        QCOMPARE(box.Text(), QString("new\ntext"));
        box.setSelStart(1);
        QCOMPARE(box.SelBold(), std::optional(true));
        box.setSelStart(5);
        QCOMPARE(box.SelBold(), std::optional(false));
        // One step of the history, like setting Text.
        box.undo();
        QCOMPARE(box.Text(), QString("old"));
    }

    void setTextRtfOfPlainTextShowsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("words") << "just words"
                               << "just words";
        QTest::newRow("CR LF") << "a\r\nb"
                               << "a\nb";
        // RTF is recognised only at the start of the string, so one character before it makes the
        // whole string plain text.
        QTest::newRow("markup not at the start") << "x{\\rtf1 a}"
                                                 << "x{\\rtf1 a}";
    }

    void setTextRtfOfPlainTextShowsIt()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        RichTextBox box;
        box.setTextRTF(text);
        QCOMPARE(box.Text(), expected);
    }

    // A string holds characters: those outside control sequences are taken as they are.
    void setTextRtfTakesCharactersAsTheyAre()
    {
        RichTextBox box;
        // The same letter comes once as a character and once as \'e9, and both must read alike.
        // U+2029 ends a paragraph, so Text shows a line end, while the control character 01 is
        // dropped.
        box.setTextRTF(QString::fromUtf8("{\\rtf1 café \\'e9 中😀\u2029next\x01}"));
        QCOMPARE(box.Text(), QString::fromUtf8("café é 中😀\nnext"));
    }

    void justifiedParagraphReadsBackJustified()
    {
        RichTextBox box;
        box.setTextRTF("{\\rtf1 \\qj justified\\par}");
        // SelAlignment gives no value for a justified paragraph, so the justification itself has
        // to be looked for as \qj in the RTF.
        QCOMPARE(box.SelAlignment(), std::optional<platform::Alignment>());
        RichTextBox copy;
        copy.setTextRTF(box.TextRTF());
        QVERIFY(box.TextRTF().contains("\\qj"));
        QCOMPARE(copy.SelAlignment(), std::optional<platform::Alignment>());
    }

    void textKeepsEveryCharacter()
    {
        RichTextBox box;
        // The space after \line, \par and \tab only ends the control word and is not text, whereas
        // \~ is a character of its own. Both \line and \par read back as "\n".
        box.setTextRTF("{\\rtf1 a\\~b\\line c\\par d\\tab e}");
        QCOMPARE(box.Text(), QString::fromUtf8("a\u00a0b\nc\nd\te"));
    }
};

// The include after this line brings in the moc code for the class, which needs it there because
// the class is declared in a .cpp file.
QTEST_MAIN(RichTextBoxFilesTest)
#include "rich_text_box_files_test.moc"
