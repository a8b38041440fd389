// The file dialogs list any folder without reading a file: a named pipe among the files would
// otherwise block the dialog's type lookup, and the dialog could never close.
#include "platform/dialogs/desktop_common_dialog.h"
#include "support/dialog_driver.h"
#include "support/fake_printer_system.h"
#include "support/raw_named_files.h"
#include "support/test_support.h"

#include "rtf/file_name.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

// Name, type and size column of each listed entry, once the listing holds expected entries.
QStringList listedTypes(QFileDialog &dialog, qsizetype expected)
{
    auto *view = dialog.findChild<QTreeView *>("treeView");
    // The rows are read afresh at each call, root index included, because the model fills while
    // the event loop runs and an index kept from an earlier look could be stale.
    const auto rows = [view] {
        QStringList result;
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            // Column 0 of the file-system model is the name and column 2 the type, so an entry
            // reads like "scan: unknown".
            result << view->model()->index(row, 0, root).data().toString() + ": "
                          + view->model()->index(row, 2, root).data().toString();
        }
        // Sorted here, the result doesn't depend on the order the view shows, so the expected
        // lists must be written in sorted order too.
        result.sort();
        return result;
    };
    (void)QTest::qWaitFor([&] { return rows().size() == expected; });
    // A wait that runs out is no failure here: the rows present by then are returned, and the
    // caller's comparison shows what was really listed.
    return rows();
}

// Files and a folder whose names are no UTF-8, a hidden one and a plain one.
bool makeNonUtf8Files(testsupport::RawNamedFiles &files)
{
    // The folder's name ends in .rtf so that the pattern *.rtf fits it as well: if it stays out of
    // the listing, that is for being a folder and not for its name.
    bool made = files.makeFolder("d\xe9j\xe0.rtf");
    // A lone \xe9 before an ASCII letter or dot is no complete UTF-8 sequence, and \xff never
    // occurs in UTF-8. The call to write stands before "&& made", so the remaining files are still
    // made after one has failed.
    for (const char *name : {"caf\xe9.txt", "x\xff.rtf", "plain.rtf", ".\xe9hidden.rtf"})
        made = files.write(name, "text") && made;
    return made;
}

enum class Choice { ClickThenOpen, DoubleClick, Enter };

} // namespace

// Every test that opens a dialog sets its handler with whenShown before ShowOpen, which returns
// only once the handler has ended the dialog. Handlers copy what they see into locals, and the
// checks follow after ShowOpen: a failing QVERIFY or QCOMPARE returns from the function it stands
// in, which inside a handler would leave the dialog open.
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
        // Name and content disagree on purpose. The content alone would tell the type, so
        // "unknown" can only be right if nobody looked into the file.
        QTest::newRow("scan holding a PDF") << "scan" << QByteArray("%PDF-1.4\n") << "unknown";
        QTest::newRow("picture holding a PNG")
            << "picture" << QByteArray("\x89PNG\r\n\x1a\n") << "unknown";
        // Here the suffix and the content name two different types, and the suffix has to win.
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
            // The inner block closes the file, which puts its content on disk before the dialog
            // lists the folder.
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
            // Detail mode shows the tree view, the one listedTypes reads.
            shown.setViewMode(QFileDialog::Detail);
            rows = listedTypes(shown, 1);
            shown.reject();
        });
        // Rejecting must come back as not confirmed. Had the handler not run, rows would still be
        // empty and the next comparison would fail.
        QVERIFY(!platform::confirmed(dialog.ShowOpen()));
        QCOMPARE(rows, QStringList{name + ": " + type});
    }

    void namesThatAreNoUtf8AreListed_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("rows");
        // Each undecodable byte is shown as one U+FFFD, so the file named with the bytes
        // caf\xe9.txt is listed as "caf", that character and ".txt".
        const QString shown = QString(QChar::ReplacementCharacter);
        // makeNonUtf8Files makes five entries. Three are expected here, without the folder and the
        // hidden file, and the RTF filter below also drops the .txt file, which leaves two.
        QTest::newRow("all files") << "All files (*.*)|*.*"
                                   << QStringList{"caf" + shown + ".txt: plain text document",
                                                  "plain.rtf: RTF document",
                                                  "x" + shown + ".rtf: RTF document"};
        QTest::newRow("RTF files")
            << "RTF file (*.RTF)|*.rtf"
            << QStringList{"plain.rtf: RTF document", "x" + shown + ".rtf: RTF document"};
    }

    // Qt's file-system model leaves out a name it cannot decode; the hidden file and the folder
    // stay out as Qt's own would.
    void namesThatAreNoUtf8AreListed()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, rows);
        testsupport::TemporaryWorkingDirectory folder;
        testsupport::RawNamedFiles files(folder.path());
        QVERIFY(makeNonUtf8Files(files));
        platform::DesktopCommonDialog dialog(nullptr,
                                             std::make_unique<testsupport::FakePrinterSystem>());
        dialog.setFilter(filter);
        dialog.setFileName(files.path("plain.rtf"));

        QStringList listed;
        testsupport::whenShown<QFileDialog>([&](QFileDialog &shown) {
            shown.setViewMode(QFileDialog::Detail);
            // Here rows holds the expected entries, and their number tells listedTypes how long to
            // wait.
            listed = listedTypes(shown, rows.size());
            shown.reject();
        });
        QVERIFY(!platform::confirmed(dialog.ShowOpen()));
        QCOMPARE(listed, rows);
    }

    // The dialog's own handler still enters a folder of its own model.
    void aFolderIsEnteredOnDoubleClick()
    {
        testsupport::TemporaryWorkingDirectory folder;
        QVERIFY(QDir(folder.path()).mkdir("letters"));
        platform::DesktopCommonDialog dialog(nullptr,
                                             std::make_unique<testsupport::FakePrinterSystem>());
        dialog.setFilter("All files (*.*)|*.*");
        // x.rtf is never created, so the folder "letters" stays the only entry.
        dialog.setFileName(folder.filePath("x.rtf"));

        QString entered;
        testsupport::whenShown<QFileDialog>([&](QFileDialog &open) {
            open.setViewMode(QFileDialog::List);
            auto *list = open.findChild<QListView *>("listView");
            const auto row = [list] {
                const QModelIndex root = list->rootIndex();
                // Until exactly one row is there the index is invalid. Its visual rectangle is
                // then empty, which keeps the wait below going until the entry is both loaded and
                // laid out.
                return list->model()->rowCount(root) == 1 ? list->model()->index(0, 0, root)
                                                          : QModelIndex();
            };
            if (QTest::qWaitFor([&] { return !list->visualRect(row()).isEmpty(); })) {
                // A double click is a click and then the second press.
                const QPoint at = list->visualRect(row()).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                // Read before the dialog is rejected. If the entry never appeared, entered stays
                // empty and the comparison at the end fails.
                entered = open.directory().path();
            }
            open.reject();
        });
        QVERIFY(!platform::confirmed(dialog.ShowOpen()));
        QCOMPARE(entered, folder.filePath("letters"));
    }

    void aNameThatIsNoUtf8IsChosen_data()
    {
        QTest::addColumn<Choice>("choice");
        QTest::newRow("clicked, then Open") << Choice::ClickThenOpen;
        QTest::newRow("double-clicked") << Choice::DoubleClick;
        QTest::newRow("Enter on it") << Choice::Enter;
    }

    void aNameThatIsNoUtf8IsChosen()
    {
        QFETCH(Choice, choice);
        testsupport::TemporaryWorkingDirectory folder;
        testsupport::RawNamedFiles files(folder.path());
        QVERIFY(makeNonUtf8Files(files));
        platform::DesktopCommonDialog dialog(nullptr,
                                             std::make_unique<testsupport::FakePrinterSystem>());
        dialog.setFilter("All files (*.*)|*.*");
        dialog.setFileName(files.path("plain.rtf"));

        const QString shown = "caf" + QString(QChar::ReplacementCharacter) + ".txt";
        QString nameField;
        testsupport::whenShown<QFileDialog>([&](QFileDialog &open) {
            open.setViewMode(QFileDialog::List);
            auto *list = open.findChild<QListView *>("listView");
            // The entry is looked up by its shown text because the folder holds other files too,
            // and anew at each call because the model may have changed in between.
            const auto row = [list, &shown] {
                const QModelIndex root = list->rootIndex();
                for (int i = 0; i < list->model()->rowCount(root); ++i) {
                    if (list->model()->index(i, 0, root).data().toString() == shown)
                        return list->model()->index(i, 0, root);
                }
                return QModelIndex();
            };
            // Without the entry there is nothing to click. The dialog is rejected so that ShowOpen
            // returns, and the test then fails on its result.
            if (!QTest::qWaitFor([&] { return row().isValid(); })) {
                open.reject();
                return;
            }
            const QPoint at = list->visualRect(row()).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            // The click alone must put the name in the field. It is read before the choice is
            // made, since that may close the dialog.
            nameField = open.findChild<QLineEdit *>("fileNameEdit")->text();
            switch (choice) {
            case Choice::ClickThenOpen:
                open.findChild<QDialogButtonBox *>("buttonBox")
                    ->button(QDialogButtonBox::Open)
                    ->click();
                break;
            case Choice::DoubleClick:
                // The click above was the first half of the double click.
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                break;
            case Choice::Enter:
                // Mouse events go to the viewport, but keys go to the list itself, which handles
                // them for its current entry.
                QTest::keyClick(list, Qt::Key_Return);
                break;
            }
            // A choice that worked has already closed the dialog. One that did nothing is ended
            // here, so the test fails instead of waiting for good.
            if (open.isVisible())
                open.reject();
        });
        QVERIFY(platform::confirmed(dialog.ShowOpen()));
        QCOMPARE(nameField, shown);
        // The shown name has lost the byte \xe9 to U+FFFD and could not open the file. The chosen
        // name must still encode to the bytes on disk, caf\xe9.txt, and not to the UTF-8 form of
        // the replacement character.
        QCOMPARE(rtf::encodeFileName(dialog.FileName()), files.systemPath("caf\xe9.txt"));
    }
};

QTEST_MAIN(FileDialogListingTest)
#include "file_dialog_listing_test.moc"
