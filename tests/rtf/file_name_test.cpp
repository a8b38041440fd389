// File names are bytes: the ones that are no UTF-8 must name their own file in and out of Qt.
#include "rtf/file_name.h"
#include "support/raw_named_files.h"
#include "support/test_support.h"

#include <QFile>
#include <QProcess>
#include <QTest>

class FileNameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The false rows cover different ways for bytes to fail as UTF-8: a lone high byte, a sequence
    // cut short, an overlong form, an encoded surrogate and a code point out of range. A decoder
    // may handle one and miss another, so a new case deserves its own row.
    void namesComeBackAsTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ASCII") << QByteArray("notes.rtf") << true;
        QTest::newRow("café.txt in UTF-8") << QByteArray("caf\xc3\xa9.txt") << true;
        QTest::newRow("an emoji, four bytes") << QByteArray("\xf0\x9f\x98\x80.rtf") << true;
        QTest::newRow("café.txt in Latin-1") << QByteArray("caf\xe9.txt") << false;
        QTest::newRow("only high bytes") << QByteArray("\xff\xfe\x80") << false;
        QTest::newRow("a character cut short at the end") << QByteArray("a\xc3") << false;
        QTest::newRow("a character cut short by ASCII") << QByteArray("\xe2\x82z") << false;
        QTest::newRow("an overlong slash") << QByteArray("a\xc0\xaf") << false;
        QTest::newRow("a surrogate written as UTF-8") << QByteArray("\xed\xa0\x80x") << false;
        // Decoded bit by bit, ED B2 80 is 0xD000 + (0x32 << 6) + 0 = U+DC80, a lone low surrogate.
        // All three bytes must come back, not one byte in their place.
        QTest::newRow("an escape's own surrogate as UTF-8") << QByteArray("\xed\xb2\x80") << false;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
        QTest::newRow("a folder in Latin-1") << QByteArray("/tmp/d\xe9j\xe0/x.rtf") << false;
    }

    void namesComeBackAsTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        const QString name = rtf::decodeFileName(bytes);
        QCOMPARE(rtf::encodeFileName(name), bytes);
        // This is asked of the decoded name alone, without the bytes it came from.
        QCOMPARE(rtf::qtSpellsFileName(name), utf8);
        // A valid name reads as Qt reads it; Qt loses an invalid one.
        QCOMPARE(name == QFile::decodeName(bytes), utf8);
        // This tests the row's flag against Qt itself: the bytes survive Qt's own pair of calls
        // exactly when the flag is true.
        QCOMPARE(QFile::encodeName(QFile::decodeName(bytes)) == bytes, utf8);
    }

    void argumentsKeepTheirBytes()
    {
        const char *argv[] = {"ostrel-edit", "caf\xe9.txt", "--help", "\xc3\xa9"};
        // The array has no null pointer at its end, unlike the argv of main, so the count passed
        // must be exact.
        const QStringList arguments = rtf::decodeArguments(4, argv);
        QCOMPARE(arguments.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(rtf::encodeFileName(arguments[i]), QByteArray(argv[i]));
        QCOMPARE(arguments[2], QString("--help"));
        QCOMPARE(arguments[3], QString::fromUtf8("\xc3\xa9"));
    }

    void ostrelRtfTakesNamesThatAreNoUtf8_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("LANG=C.UTF-8") << "C.UTF-8";
        // Qt 6 reads names as UTF-8 under this one too, so it loses the same bytes.
        QTest::newRow("LANG=C") << "C";
    }

    // QProcess would pass the names as Qt spells them, so a shell gives the tool its bytes.
    void ostrelRtfTakesNamesThatAreNoUtf8()
    {
        QFETCH(QString, locale);
        testsupport::TemporaryWorkingDirectory folder;
        testsupport::RawNamedFiles files(folder.path());
        QVERIFY(files.write("caf\xe9.rtf", "{\\rtf1 caf\\'e9}"));
        files.removeLater("caf\xff.txt");
        QProcess tool;
        // The shell takes the tool as $0 and the start of the path as $1. Its printf turns octal
        // \351 into byte E9 and \377 into FF, so those bytes first arise in the shell.
        tool.start(
            "sh",
            {"-c",
             "\"$0\" text \"$(printf \"$1\\351.rtf\")\" && "
             "\"$0\" convert \"$(printf \"$1\\351.rtf\")\" \"$(printf \"$1\\377.txt\")\" txt",
             OSTREL_RTF_TOOL,
             folder.path() + "/caf"});
        QVERIFY(tool.waitForFinished());
        // The && makes this the exit code of the first command that failed, so one check covers
        // both.
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
        // The output of both commands together must be these five bytes: a line end or a message
        // from the conversion would fail here.
        QCOMPARE(tool.readAllStandardOutput(), QByteArray("caf\xc3\xa9"));
        QCOMPARE(files.bytes("caf\xff.txt"), QByteArray("caf\xc3\xa9"));
    }
};

QTEST_GUILESS_MAIN(FileNameTest)
#include "file_name_test.moc"
