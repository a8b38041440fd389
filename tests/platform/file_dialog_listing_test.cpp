// The file dialogs list any folder without reading a file: a named pipe among the files would
// otherwise block the dialog's type lookup, and the dialog could never close.
#include "platform/dialogs/desktop_common_dialog.h"
#include "support/dialog_driver.h"
#include "support/fake_printer_system.h"
#include "support/test_support.h"

#include <QFile>
#include <QFileDialog>
#include <QTest>
#include <QTreeView>

namespace {

// Name, type and size column of each listed entry, once the listing holds expected entries.
QStringList listedTypes(QFileDialog &dialog, qsizetype expected)
{
    auto *view = dialog.findChild<QTreeView *>("treeView");
    const auto rows = [view] {
        QStringList result;
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            result << view->model()->index(row, 0, root).data().toString() + ": "
                          + view->model()->index(row, 2, root).data().toString();
        }
        result.sort();
        return result;
    };
    (void)QTest::qWaitFor([&] { return rows().size() == expected; });
    return rows();
}

} // namespace

class FileDialogListingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void typesComeFromNamesAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("type");
        QTest::newRow("scan holding a PDF") << "scan" << QByteArray("%PDF-1.4\n") << "unknown";
        QTest::newRow("picture holding a PNG")
            << "picture" << QByteArray("\x89PNG\r\n\x1a\n") << "unknown";
        QTest::newRow("notes.txt holding a PDF")
            << "notes.txt" << QByteArray("%PDF-1.4\n") << "plain text document";
        QTest::newRow("letter.rtf holding nothing")
            << "letter.rtf" << QByteArray() << "RTF document";
    }

    // Qt's own dialog reads a file whose name tells nothing to find its type, and a read of such a
    // file under /proc (kmsg) blocks for good.
    void typesComeFromNamesAlone()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, type);
        testsupport::TemporaryWorkingDirectory folder;
        {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        platform::DesktopCommonDialog dialog(nullptr,
                                             std::make_unique<testsupport::FakePrinterSystem>());
        dialog.setFilter("All files (*.*)|*.*");
        dialog.setFileName(folder.filePath(name));

        QStringList rows;
        testsupport::whenShown<QFileDialog>([&](QFileDialog &shown) {
            shown.setViewMode(QFileDialog::Detail);
            rows = listedTypes(shown, 1);
            shown.reject();
        });
        QVERIFY(!dialog.ShowOpen());
        QCOMPARE(rows, QStringList{name + ": " + type});
    }
};

QTEST_MAIN(FileDialogListingTest)
#include "file_dialog_listing_test.moc"
