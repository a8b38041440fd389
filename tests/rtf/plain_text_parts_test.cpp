// A plain-text file decoded in parts gives the text decoded whole, however the parts cut its
// characters and its line ends.
#include "rtf/plain_text.h"

#include <QTest>

namespace {

// Decodes each byte string once whole and then again in parts of each size from one byte up to its
// full length, and holds both results against one expected text. The whole decoding is checked
// first, so a mismatch after that lies in how the parts were cut and joined.
class PlainTextPartsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void partsMakeTheWholeText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("UTF-8 of two, three and four bytes")
            << QByteArray("a\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 z")
            << QString::fromUtf8("aé € 😀 z");
        QTest::newRow("UTF-8 mark") << QByteArray("\xef\xbb\xbf\xc3\xa9") << QString::fromUtf8("é");
        // The length of 10 is given because the bytes hold NULs, at which a C string would end.
        // The literal is split where a letter that is also a hex digit would join the escape
        // before it.
        QTest::newRow("UTF-16 LE with a surrogate pair") << QByteArray("\xff\xfe"
                                                                       "a\0\x3d\xd8\x00\xde"
                                                                       "b\0",
                                                                       10)
                                                         << QString::fromUtf8("a😀b");
        QTest::newRow("UTF-16 BE") << QByteArray("\xfe\xff\0a\0\xe9", 6) << QString::fromUtf8("aé");
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x80") << QString::fromUtf8("café €");
        QTest::newRow("CR LF, lone CR and CR at the end")
            << QByteArray("a\r\nb\rc\r\r\nd\r") << "a\nb\nc\n\nd\n";
    }
    void partsMakeTheWholeText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(rtf::decodePlainText(bytes), std::optional(expected));
        const std::optional<rtf::PlainTextFile> file = rtf::plainTextFile(bytes);
        QVERIFY(file);
        // Parts of one byte cut a four-byte character in three places and part a CR from its LF.
        for (qsizetype partBytes = 1; partBytes <= bytes.size(); ++partBytes) {
            QString text;
            double lastShare = 0;
            rtf::decodeInParts(*file, partBytes, [&](const QString &part, double share) {
                text += part;
                // The share may stand still between parts but not fall, and must end at 1.
                QCOMPARE_GE(share, lastShare);
                lastShare = share;
            });
            QCOMPARE(text, expected);
            QCOMPARE(lastShare, 1.0);
        }
    }
};

} // namespace

QTEST_MAIN(PlainTextPartsTest)
#include "plain_text_parts_test.moc"
