// A recovery copy's file: the document's place and its RTF come back as written, whatever the
// file's name, and a file that is no copy is refused, never read as one.
#include "rtf/file_name.h"
#include "rtf/recovery_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Writes a copy into a temporary folder, reads it back and compares state, RTF and file
// permissions; then writes byte strings that are no valid copy and expects one and the same error
// message for each. A folder is made anew for each row, so no row sees another's file.
class RecoveryFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whatIsWrittenIsRead_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("no file yet") << QString();
        QTest::newRow("a plain name") << "/home/ann/letter.rtf";
        QTest::newRow("quotes, a newline and a percent sign") << "/tmp/\"a\"\nb 100%.rtf";
        // The byte 0xE9 before a full stop is no valid UTF-8, so the name must survive both the
        // decoding and the written state.
        QTest::newRow("a name that is no UTF-8") << rtf::decodeFileName("/tmp/caf\xe9.txt");
    }

    void whatIsWrittenIsRead()
    {
        QFETCH(QString, fileName);
        QTemporaryDir folder;
        const QString path = folder.filePath("copy.recovery");
        // The four numbers differ, so two of them swapped on the way would show.
        const rtf::RecoveryCopy copy{{fileName, 2, 7, 3, 120}, "{\\rtf1 kept\\par}\n"};

        QVERIFY(rtf::writeRecoveryFile(path, copy));
        const base::Result<rtf::RecoveryCopy> read = rtf::readRecoveryFile(path);

        QVERIFY2(read, qPrintable(read.error()));
        QCOMPARE(read->state, copy.state);
        QCOMPARE(read->rtf, copy.rtf);
        // Exact equality leaves no room for group or other rights: only the owner may read or
        // write the copy.
        QCOMPARE(QFile::permissions(path),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                     | QFileDevice::WriteUser);
    }

    void whatIsNoCopyIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("RTF alone") << QByteArray("{\\rtf1 a}");
        QTest::newRow("the first line alone") << QByteArray("Ostrel Edit recovery 1\n");
        QTest::newRow("a state that is no JSON")
            << QByteArray("Ostrel Edit recovery 1\n{\"file\":\n{\\rtf1 a}");
        QTest::newRow("a later kind of copy")
            << QByteArray("Ostrel Edit recovery 2\n{}\n{\\rtf1 a}");
    }

    void whatIsNoCopyIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        const QString path = folder.filePath("copy.recovery");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        // Closing flushes the buffered bytes; the reader opens the path anew.
        file.close();

        QCOMPARE(rtf::readRecoveryFile(path).error(),
                 QString("It is no recovery copy of this program."));
    }
};

QTEST_MAIN(RecoveryFileTest)
#include "recovery_file_test.moc"
