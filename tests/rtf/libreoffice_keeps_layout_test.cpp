/*
 * Loads an RTF fixture into the control, saves it, and has LibreOffice convert both the original
 * and the saved file to flat ODF, from which lists of layout facts are drawn. The test passes when
 * each fact of the original is also found for the saved file. The comparison goes one way: a fact
 * that appears in the saved file alone is not reported.
 */
#include "platform/control/rich_text_box.h"
#include "support/libreoffice_facts.h"
#include "support/oracle_conversion.h"
#include "support/test_support.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An empty list also stands for a failed conversion or a file that could not be opened.
QStringList factsOf(const QString &soffice, const QString &rtfPath)
{
    const QString converted = testsupport::convertedByOracle(soffice, rtfPath, "fodt");
    QFile file(converted);
    if (converted.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return testsupport::libreOfficeLayoutFacts(file.readAll());
}

} // namespace

// What LibreOffice finds of a document's layout in a file another word processor wrote, it finds
// again in our Save of that file.
class LibreOfficeKeepsLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void ourSaveKeepsWhatLibreOfficeFinds_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("LibreOffice one-page report") << "libreoffice/one-page-report";
        QTest::newRow("LibreOffice bordered tables: indented, centred, right, tall and exact rows")
            << "libreoffice/bordered-indented-centred-tables";
    }

    void ourSaveKeepsWhatLibreOfficeFinds()
    {
        QFETCH(QString, fixture);
        FIND_ORACLE(soffice, "soffice");
        QTemporaryDir directory;
        const QString original = directory.filePath("original.rtf");
        QVERIFY(
            QFile::copy(QStringLiteral(OSTREL_TEST_FIXTURES "/rtf/") + fixture + ".rtf", original));
        platform::RichTextBox box;
        QVERIFY(box.LoadFile(original, platform::FileFormat::RichText));
        QVERIFY(box.SaveFile(directory.filePath("ours.rtf"), platform::FileFormat::RichText));

        const QStringList found = factsOf(soffice, original);
        // Without this check a failed conversion of the original would leave no fact to lose, and
        // the test would pass.
        QVERIFY(!found.isEmpty());
        const QStringList ours = factsOf(soffice, directory.filePath("ours.rtf"));
        // The set drops repeats and order: a fact found twice in the original counts as kept if
        // the saved file shows it once.
        const QSet<QString> kept(ours.cbegin(), ours.cend());
        QStringList lost;
        for (const QString &fact : found) {
            if (!kept.contains(fact))
                lost << fact;
        }
        qInfo("LibreOffice finds %lld of the %lld facts it found in the original",
              qlonglong(found.size() - lost.size()),
              qlonglong(found.size()));
        // A failure message is cut short: each lost fact has a line of its own.
        for (const QString &fact : lost)
            qInfo("lost: %s", qPrintable(fact));
        QVERIFY2(lost.isEmpty(), "facts lost");
    }
};

QTEST_MAIN(LibreOfficeKeepsLayoutTest)
#include "libreoffice_keeps_layout_test.moc"
