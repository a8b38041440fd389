/*
 * Checks the common dialog at three levels: the filter string on its own, the state carried from
 * one dialog to the next with scripted answers, and the Qt dialogs driven by keyboard and mouse.
 * In the scripted tests, answers are queued first and each shown dialog takes the next one. In the
 * desktop tests, a callback handed to whenShown must be in place before a Show call, because that
 * call does not return until the callback has closed the dialog. Values seen inside a callback are
 * copied to locals and compared after the Show call returns. Printing goes through a fake printer
 * system, which records what was made the default.
 */
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/desktop_common_dialog.h"
#include "platform/dialogs/file_filter.h"
#include "support/dialog_driver.h"
#include "support/fake_printer_system.h"
#include "support/scripted_common_dialog.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using platform::PrintSetup;
using testsupport::FakePrinterSystem;
using testsupport::ScriptedCommonDialog;
using testsupport::whenShown;
using Kind = ScriptedCommonDialog::Kind;

// QtTest keeps table cells as QVariant, so this vector type must be registered before addColumn
// and QFETCH can use it. The macro has to stand at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(std::vector<platform::FileType>)

namespace {

// Descriptions and patterns alternate between the bars. Filter indexes count from 1, so 1 is the
// RTF type and 2 is all files.
const QString TwoTypes = "RTF file (*.RTF)|*.rtf|All files (*.*)|*.*";

// Creates an empty file, or empties one that exists; the QFile destructor closes it. A failing
// QVERIFY here records the failure but returns only from this helper, so the calling test runs on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The names the file dialog lists in its current folder, once they are all there.
QStringList listedNames(QFileDialog &dialog, qsizetype expected)
{
    // The object names used in these helpers belong to the child widgets of Qt's own file dialog.
    // A native platform dialog has no such children, and findChild would return null.
    auto *view = dialog.findChild<QListView *>("listView");
    const auto names = [view] {
        QStringList result;
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            result << view->model()->index(row, 0, root).data().toString();
        // The sort is case sensitive, so capitals come before small letters whatever order the
        // view uses: README stands before notes.rtf. Expected lists have to be written in that
        // order.
        result.sort();
        return result;
    };
    // The folder is read in the background; a listing still short after the wait fails the caller.
    (void)QTest::qWaitFor([&] { return names().size() == expected; });
    return names();
}

// Chooses a file type the way the user does: with the keyboard in the type box.
void chooseFileType(QFileDialog &dialog, int filterIndex)
{
    // Home selects the first type, then one Down is sent for each step beyond it: filterIndex 1
    // sends none, 2 sends one. This makes the result independent of the type selected before.
    auto *types = dialog.findChild<QComboBox *>("fileTypeCombo");
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Home);
    for (int index = 1; index < filterIndex; ++index)
        QTest::keyClick(types, Qt::Key_Down);
}

void typeFileNameAndConfirm(QFileDialog &dialog, const QString &name)
{
    // Typing replaces the selection in the file list only while the name box has the focus.
    dialog.activateWindow();
    (void)QTest::qWaitForWindowActive(&dialog);
    auto *edit = dialog.findChild<QLineEdit *>("fileNameEdit");
    edit->setFocus();
    // The box may already hold a proposed name. With all of it selected, the first typed character
    // replaces it; otherwise the new name would be mixed with the old one.
    edit->selectAll();
    QTest::keyClicks(edit, name);
    // Return confirms the dialog from the name box. If that raises a question, this call stays
    // inside the question's event loop until it is answered, so a caller that expects one must
    // arrange the answer beforehand.
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// Each private slot is a test, and a slot ending in _data fills the table for the test of the same
// name, which then runs once for each row. Every test builds its own dialog object, so no choice
// leaks from one test into another.
class CommonDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void filterStringBecomesFileTypes_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<std::vector<platform::FileType>>("types");
        QTest::addColumn<QStringList>("nameFilters");

        // The description keeps its own brackets and the patterns follow in a second pair, which
        // is the one Qt reads. The pattern *.* turns into * because Qt would take it literally and
        // leave out names without a dot, such as README.
        QTest::newRow("two pairs, *.* is every file")
            << TwoTypes
            << std::vector<platform::FileType>{{"RTF file (*.RTF)", {"*.rtf"}},
                                               {"All files (*.*)", {"*.*"}}}
            << QStringList{"RTF file (*.RTF) (*.rtf)", "All files (*.*) (*)"};
        // The space after the semicolon must not end up in the second pattern.
        QTest::newRow("several patterns joined by ;")
            << "Web|*.html; *.htm" << std::vector<platform::FileType>{{"Web", {"*.html", "*.htm"}}}
            << QStringList{"Web (*.html *.htm)"};
        // Splitting at the bars gives three fields: Text and *.txt make a pair, and Orphan has no
        // partner.
        QTest::newRow("a description without a pattern is dropped")
            << "Text|*.txt|Orphan" << std::vector<platform::FileType>{{"Text", {"*.txt"}}}
            << QStringList{"Text (*.txt)"};
        QTest::newRow("empty filter: no types")
            << "" << std::vector<platform::FileType>{} << QStringList{};
    }

    void filterStringBecomesFileTypes()
    {
        QFETCH(QString, filter);
        QFETCH(std::vector<platform::FileType>, types);
        QFETCH(QStringList, nameFilters);

        const std::vector<platform::FileType> parsed = platform::parseFileFilter(filter);
        QVERIFY(parsed == types);
        QStringList qtFilters;
        // Both steps are checked in one pass: the Qt filters are built from the parsed types, not
        // from the expected ones.
        for (const platform::FileType &type : parsed)
            qtFilters << platform::qtNameFilter(type);
        QCOMPARE(qtFilters, nameFilters);
    }

    void confirmedFileDialogsCarryOverAndCancelLeavesEverything()
    {
        ScriptedCommonDialog dialog;
        dialog.setFilter(TwoTypes);
        // Three answers are queued for three Show calls: the first call gets letter.txt with type
        // 2, the second is cancelled, the third gets copy.rtf with type 1.
        dialog.confirmFile("/tmp/a/letter.txt", 2);
        dialog.cancelNext();
        dialog.confirmFile("/tmp/b/copy.rtf", 1);

        QVERIFY(platform::confirmed(dialog.ShowOpen()));
        QCOMPARE(dialog.FileName(), QString("/tmp/a/letter.txt"));
        QCOMPARE(dialog.FilterIndex(), 2);
        // The cancelled Save comes between two confirmed dialogs, so the name and index checked
        // after it can only be those of the first one.
        QVERIFY(!platform::confirmed(dialog.ShowSave()));
        QCOMPARE(dialog.FileName(), QString("/tmp/a/letter.txt"));
        QCOMPARE(dialog.FilterIndex(), 2);
        QVERIFY(platform::confirmed(dialog.ShowSave()));

        // Each dialog opened on what the last confirmed one chose.
        QCOMPARE(dialog.shown().size(), size_t(3));
        // Before anything is chosen, the dialog is offered an empty name and the first type.
        QCOMPARE(dialog.shown()[0].fileName, QString());
        QCOMPARE(dialog.shown()[0].filterIndex, 1);
        QCOMPARE(dialog.shown()[1].kind, Kind::Save);
        QCOMPARE(dialog.shown()[1].fileName, QString("/tmp/a/letter.txt"));
        // The third dialog still gets index 2: the cancelled one in between neither reset nor
        // changed it.
        QCOMPARE(dialog.shown()[2].filterIndex, 2);
        QCOMPARE(dialog.FileName(), QString("/tmp/b/copy.rtf"));
        QCOMPARE(dialog.FilterIndex(), 1);
    }

    void cancelErrorTurnsCancelIntoError32755()
    {
        ScriptedCommonDialog dialog;
        dialog.cancelNext();
        dialog.cancelNext();
        dialog.cancelNext();

        // With CancelError off, Cancel is an ordinary answer: the result converts to true because
        // it holds a value, and that value is Cancelled. A true result therefore does not mean
        // that the user confirmed.
        const platform::DialogResult answered = dialog.ShowOpen();
        QVERIFY(answered);
        QCOMPARE(*answered, platform::DialogAnswer::Cancelled);
        // From here on Cancel gives a result without an answer, which converts to false and
        // carries an error number instead.
        dialog.setCancelError(true);
        const platform::DialogResult failed = dialog.ShowSave();
        QVERIFY2(!failed, "Cancel returned normally with CancelError on");
        QCOMPARE(failed.errorNumber(), 32755);
        // The commands that do not ask for the error still see Cancel as false.
        QVERIFY(!platform::confirmed(dialog.ShowOpen()));
        // Three cancels were queued and three dialogs asked for, so an empty queue shows that each
        // call really reached a dialog.
        QVERIFY(dialog.allAnswersUsed());
    }

    void confirmedPrintSetupBecomesTheDefaultWhileTheOptionIsOn()
    {
        auto printers = std::make_unique<FakePrinterSystem>();
        // The dialog takes ownership of the printer system, so a plain pointer is kept to look at
        // the recorded defaults. It has to be taken before the move and is valid only while the
        // dialog lives.
        FakePrinterSystem *fake = printers.get();
        ScriptedCommonDialog dialog(std::move(printers));
        QVERIFY(dialog.PrinterDefault());
        const PrintSetup office{
            "Office Laser", QPageSize(QPageSize::Letter), QPageLayout::Landscape};
        const PrintSetup label{"Label Writer", QPageSize(QPageSize::A5), QPageLayout::Portrait};
        dialog.cancelNext();
        dialog.confirmPrintSetup(office);
        dialog.confirmPrintSetup(label);

        QVERIFY(!platform::confirmed(dialog.ShowPrinter()));
        // A cancelled setup must not touch the default printer.
        QVERIFY(fake->defaults().empty());
        QVERIFY(platform::confirmed(dialog.ShowPrinter()));
        QCOMPARE(fake->defaults().size(), size_t(1));
        QCOMPARE(fake->defaults()[0].printerName, QString("Office Laser"));
        QCOMPARE(fake->defaults()[0].pageSize, QPageSize(QPageSize::Letter));
        QCOMPARE(fake->defaults()[0].orientation, QPageLayout::Landscape);

        // With the option off, the third dialog's choice is still remembered in printSetup, but
        // the list of defaults stays at the single entry from the second dialog.
        dialog.setPrinterDefault(false);
        QVERIFY(platform::confirmed(dialog.ShowPrinter()));
        QCOMPARE(fake->defaults().size(), size_t(1));
        QCOMPARE(dialog.printSetup().printerName, QString("Label Writer"));
        // The third dialog opened on the second one's choice.
        QCOMPARE(dialog.shown()[2].printSetup.printerName, QString("Office Laser"));
    }

    void printSetupThatCannotBeShownOrMadeDefaultIsAnError()
    {
        // An empty printer list gives an error before any dialog is shown, which is why no answer
        // is queued here. Its number must differ from the cancel number, so that a caller can tell
        // the two apart.
        ScriptedCommonDialog noPrinters(
            std::make_unique<FakePrinterSystem>(std::vector<platform::PrinterDescription>{}));
        const platform::DialogResult none = noPrinters.ShowPrinter();
        QVERIFY(!none);
        QCOMPARE_NE(none.errorNumber(), platform::CancelErrorNumber);
        QVERIFY(noPrinters.shown().empty());

        auto printers = std::make_unique<FakePrinterSystem>();
        // The failure has to be arranged before the move, while the local pointer still owns the
        // fake.
        printers->failNextWith("Unable to write the configuration.");
        ScriptedCommonDialog failing(std::move(printers));
        const PrintSetup office{"Office Laser", QPageSize(QPageSize::A4), QPageLayout::Portrait};
        failing.confirmPrintSetup(office);
        const platform::DialogResult notDefault = failing.ShowPrinter();
        QVERIFY2(!notDefault, "a failed default printer went unreported");
        QCOMPARE_NE(notDefault.errorNumber(), platform::CancelErrorNumber);
        const QString message = notDefault.error();
        // The message has to name the printer as well as pass on the reason the printer system
        // gave.
        QVERIFY2(message.contains("Office Laser"), qPrintable(message));
        QVERIFY2(message.contains("Unable to write the configuration."), qPrintable(message));
        // Only making the printer the default failed; the confirmed choice itself is kept.
        QCOMPARE(failing.printSetup().printerName, QString("Office Laser"));
    }

    void fileDialogListsByPatternIgnoringCaseAndAllFilesMeansEveryFile()
    {
        testsupport::TemporaryWorkingDirectory folder;
        for (const char *name : {"LETTER.RTF", "notes.rtf", "plain.txt", "README"})
            touch(folder.filePath(name));
        platform::DesktopCommonDialog dialog(nullptr, std::make_unique<FakePrinterSystem>());
        dialog.setFilter(TwoTypes);
        // The remembered name also decides the folder the dialog opens in, here the temporary one
        // with the four files.
        dialog.setFileName(folder.filePath("notes.rtf"));

        QStringList types;
        QStringList rtfListing;
        QStringList allListing;
        whenShown<QFileDialog>([&](QFileDialog &shown) {
            const auto *combo = shown.findChild<QComboBox *>("fileTypeCombo");
            for (int i = 0; i < combo->count(); ++i)
                types << combo->itemText(i);
            // Two of the four files match *.rtf, one of them in capitals. Switching to the second
            // type must bring the count to four, including README, which has no extension.
            rtfListing = listedNames(shown, 2);
            chooseFileType(shown, 2);
            allListing = listedNames(shown, 4);
            shown.reject();
        });
        QVERIFY(!platform::confirmed(dialog.ShowOpen()));

        QCOMPARE(types, (QStringList{"RTF file (*.RTF)", "All files (*.*)"}));
        QCOMPARE(rtfListing, (QStringList{"LETTER.RTF", "notes.rtf"}));
        QCOMPARE(allListing, (QStringList{"LETTER.RTF", "README", "notes.rtf", "plain.txt"}));
        // The second type was selected inside the dialog, but the dialog was rejected, so the
        // index stays at 1.
        QCOMPARE(dialog.FilterIndex(), 1);
    }

    void firstFileDialogOpensInTheDocumentsFolder_data()
    {
        QTest::addColumn<bool>("documentsExists");
        QTest::newRow("Documents in the home folder") << true;
        QTest::newRow("no Documents folder: the home folder") << false;
    }

    void firstFileDialogOpensInTheDocumentsFolder()
    {
        QFETCH(bool, documentsExists);
        QTemporaryDir home;
        if (documentsExists)
            QVERIFY(QDir(home.path()).mkdir("Documents"));
        const QByteArray previousHome = qgetenv("HOME");
        // The guard is set up before HOME is changed. A failing check returns from the test early,
        // and later tests would otherwise run with a home folder that has been deleted.
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", previousHome); });
        qputenv("HOME", home.path().toLocal8Bit());
        platform::DesktopCommonDialog dialog(nullptr, std::make_unique<FakePrinterSystem>());
        // No file name is set, so the dialog has no remembered folder and must fall back to the
        // one derived from HOME.
        dialog.setFilter(TwoTypes);

        QString folder;
        QString type;
        whenShown<QFileDialog>([&](QFileDialog &shown) {
            folder = shown.directory().absolutePath();
            type = shown.findChild<QComboBox *>("fileTypeCombo")->currentText();
            shown.reject();
        });
        QVERIFY(!platform::confirmed(dialog.ShowOpen()));
        QCOMPARE(folder, documentsExists ? home.filePath("Documents") : home.path());
        QCOMPARE(type, QString("RTF file (*.RTF)"));
    }

    void fileDialogProposesTheLastChoiceAndAddsTheDefaultExtension()
    {
        testsupport::TemporaryWorkingDirectory folder;
        platform::DesktopCommonDialog dialog(nullptr, std::make_unique<FakePrinterSystem>());
        dialog.setFilter(TwoTypes);
        dialog.setDefaultExt(".rtf");

        whenShown<QFileDialog>([&](QFileDialog &shown) {
            shown.setDirectory(folder.path());
            // All files is chosen on purpose: its pattern offers no extension, so the .rtf added
            // to report can only come from the default extension.
            chooseFileType(shown, 2);
            typeFileNameAndConfirm(shown, "report");
        });
        QVERIFY(platform::confirmed(dialog.ShowSave()));
        QCOMPARE(dialog.FileName(), folder.filePath("report.rtf"));
        QCOMPARE(dialog.FilterIndex(), 2);

        QString proposedName;
        QString proposedFolder;
        QString proposedType;
        // The same dialog object is now asked to open rather than save: name, folder and type
        // carry over between the two kinds. The name box shows report.rtf alone, with the folder
        // applied separately.
        whenShown<QFileDialog>([&](QFileDialog &shown) {
            proposedName = shown.findChild<QLineEdit *>("fileNameEdit")->text();
            proposedFolder = shown.directory().absolutePath();
            proposedType = shown.findChild<QComboBox *>("fileTypeCombo")->currentText();
            shown.reject();
        });
        QVERIFY(!platform::confirmed(dialog.ShowOpen()));
        QCOMPARE(proposedName, QString("report.rtf"));
        QCOMPARE(proposedFolder, folder.path());
        QCOMPARE(proposedType, QString("All files (*.*)"));
        QCOMPARE(dialog.FileName(), folder.filePath("report.rtf"));
    }

    void saveDialogAsksBeforeReplacingAndNoReturnsToIt()
    {
        testsupport::TemporaryWorkingDirectory folder;
        touch(folder.filePath("taken.rtf"));
        platform::DesktopCommonDialog dialog(nullptr, std::make_unique<FakePrinterSystem>());
        dialog.setFilter(TwoTypes);
        dialog.setFileName(folder.filePath("taken.rtf"));

        QString question;
        bool stillOpenAfterNo = false;
        whenShown<QFileDialog>([&](QFileDialog &shown) {
            // The inner callback is registered before the name is confirmed, because the question
            // blocks that call. It answers only this one question; fresh.rtf does not exist, so
            // the second confirmation raises none.
            whenShown<QMessageBox>([&](QMessageBox &box) {
                question = box.text();
                box.button(QMessageBox::No)->click();
            });
            // Returns once the question is answered.
            typeFileNameAndConfirm(shown, "taken.rtf");
            // Read between the two confirmations: after No the file dialog must still be visible,
            // ready for another name.
            stillOpenAfterNo = shown.isVisible();
            typeFileNameAndConfirm(shown, "fresh.rtf");
        });
        QVERIFY(platform::confirmed(dialog.ShowSave()));
        QVERIFY2(question.contains("taken.rtf already exists"), qPrintable(question));
        QVERIFY(stillOpenAfterNo);
        QCOMPARE(dialog.FileName(), folder.filePath("fresh.rtf"));
    }

    void openDialogTakesANameThatDoesNotExist()
    {
        testsupport::TemporaryWorkingDirectory folder;
        platform::DesktopCommonDialog dialog(nullptr, std::make_unique<FakePrinterSystem>());
        dialog.setFilter(TwoTypes);
        dialog.setFileName(folder.filePath("x.rtf"));
        whenShown<QFileDialog>(
            [](QFileDialog &shown) { typeFileNameAndConfirm(shown, "missing.rtf"); });
        // Open does not insist on an existing file: the missing name is confirmed and returned
        // like any other.
        QVERIFY(platform::confirmed(dialog.ShowOpen()));
        QCOMPARE(dialog.FileName(), folder.filePath("missing.rtf"));
    }

    void openTakesATypedNameAsItStandsWhenThatFileExists_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");

        // README.rtf is there too, to show that an exact match wins over the name with the
        // extension added.
        QTest::newRow("Open README, which exists: as typed")
            << false << QStringList{"README", "README.rtf"} << "README"
            << "README";
        QTest::newRow("Open report, missing: the default extension added")
            << false << QStringList{} << "report"
            << "report.rtf";
        // Only letter.rtf exists, so there is no exact match for letter and the extension is added
        // as for a missing file.
        QTest::newRow("Open letter, missing, letter.rtf exists: letter.rtf")
            << false << QStringList{"letter.rtf"} << "letter"
            << "letter.rtf";
        QTest::newRow("Open notes.txt, missing: its own extension kept")
            << false << QStringList{} << "notes.txt"
            << "notes.txt";
        // The exact-match rule is for Open only. Save As turns README into README.rtf, and since
        // that file does not exist no question about replacing comes up.
        QTest::newRow("Save As README, which exists: the default extension added")
            << true << QStringList{"README"} << "README"
            << "README.rtf";
    }

    void openTakesATypedNameAsItStandsWhenThatFileExists()
    {
        QFETCH(bool, save);
        QFETCH(QStringList, files);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        testsupport::TemporaryWorkingDirectory folder;
        for (const QString &name : files)
            touch(folder.filePath(name));
        platform::DesktopCommonDialog dialog(nullptr, std::make_unique<FakePrinterSystem>());
        dialog.setFilter(TwoTypes);
        dialog.setDefaultExt(".rtf");
        // This name only places the dialog in the temporary folder, so that the typed names, which
        // have no path, are resolved there. The file x.rtf is never created.
        dialog.setFileName(folder.filePath("x.rtf"));

        whenShown<QFileDialog>([&](QFileDialog &shown) { typeFileNameAndConfirm(shown, typed); });
        QVERIFY(platform::confirmed(save ? dialog.ShowSave() : dialog.ShowOpen()));
        QCOMPARE(dialog.FileName(), folder.filePath(chosen));
    }

    void fileDialogOpensOnTheNearestFolderThatExists_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("folder");

        QTest::newRow("folder exists") << "x.rtf"
                                       << "";
        // The path plain.txt/x.rtf has a file in the place of its folder, so the search has to
        // move up one level to the top folder; checking merely that the path exists would stop too
        // early.
        QTest::newRow("a file where the folder should be") << "plain.txt/x.rtf"
                                                           << "";
        // Both deeper and gone are missing, so the first folder found on the way up is sub.
        QTest::newRow("folders that are gone") << "sub/gone/deeper/x.rtf"
                                               << "sub";
    }

    void fileDialogOpensOnTheNearestFolderThatExists()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, folder);
        testsupport::TemporaryWorkingDirectory top;
        touch(top.filePath("plain.txt"));
        QVERIFY(QDir(top.path()).mkdir("sub"));
        platform::DesktopCommonDialog dialog(nullptr, std::make_unique<FakePrinterSystem>());
        dialog.setFilter(TwoTypes);
        // As a failed Save As leaves it.
        dialog.setFileName(top.filePath(remembered));

        QString shownFolder;
        QString shownName;
        whenShown<QFileDialog>([&](QFileDialog &shown) {
            shownFolder = shown.directory().absolutePath();
            shownName = shown.findChild<QLineEdit *>("fileNameEdit")->text();
            shown.reject();
        });
        QVERIFY(!platform::confirmed(dialog.ShowSave()));
        // Two rows expect the top folder itself and give an empty name for it. Cleaning the path
        // drops the trailing slash that such a join can leave, which absolutePath does not have.
        QCOMPARE(shownFolder, QDir::cleanPath(top.filePath(folder)));
        // The name survives even when its folder does not.
        QCOMPARE(shownName, QString("x.rtf"));
    }

    void fileDialogShowsItsColumnsWholeAndKeepsTheUsersSize()
    {
        testsupport::TemporaryWorkingDirectory folder;
        for (const char *name : {"a.rtf", "a-longer-name-for-the-name-column.rtf"})
            touch(folder.filePath(name));
        QFile big(folder.filePath("big.rtf"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Sets the length without writing the contents. The large number gives the size column a
        // wide text that a column fitted to empty files would cut off.
        QVERIFY(big.resize(123456789));
        big.close();
        platform::DesktopCommonDialog dialog(nullptr, std::make_unique<FakePrinterSystem>());
        dialog.setFilter(TwoTypes);
        dialog.setFileName(folder.filePath("a.rtf"));

        QSize firstSize;
        QStringList cutColumns;
        whenShown<QFileDialog>([&](QFileDialog &shown) {
            firstSize = shown.size();
            (void)listedNames(shown, 3);
            const auto *details = shown.findChild<QTreeView *>("treeView");
            const QHeaderView *header = details->header();
            const QModelIndex root = details->rootIndex();
            // Sizes, types and dates are read after the names, and the header fits its columns
            // to them on a later pass of the event loop: on a loaded machine, seconds later.
            const auto columnsWhole = [&] {
                // Three files give rows 0 to 2, so this is the last column of the last row. While
                // it is empty the details are still being read, and measuring widths would be too
                // early.
                const QModelIndex last = details->model()->index(2, header->count() - 1, root);
                if (last.data().toString().isEmpty())
                    return false;
                // Each poll starts afresh, so the list holds only the cells cut off at the latest
                // measurement, not those from before the header was fitted.
                cutColumns.clear();
                for (int row = 0; row < details->model()->rowCount(root); ++row) {
                    // Starts at 1, which leaves the name column out of the measurement.
                    for (int column = 1; column < header->count(); ++column) {
                        const QModelIndex cell = details->model()->index(row, column, root);
                        if (header->sectionSize(column) < details->sizeHintForIndex(cell).width())
                            cutColumns << cell.data().toString();
                    }
                }
                return cutColumns.isEmpty();
            };
            (void)QTest::qWaitFor(columnsWhole, 30000);
            // The change is applied just before the dialog is rejected. The size must be
            // remembered even then, and the uneven amounts make an accidental match with a default
            // size unlikely.
            shown.resize(firstSize + QSize(37, 23));
            shown.reject();
        });
        QVERIFY(!platform::confirmed(dialog.ShowOpen()));
        QVERIFY2(cutColumns.isEmpty(), qPrintable(cutColumns.join(", ")));
        // Fitting the columns may widen the dialog, but not beyond 900 by 600.
        QVERIFY(firstSize.width() <= 900 && firstSize.height() <= 600);

        QSize secondSize;
        whenShown<QFileDialog>([&](QFileDialog &shown) {
            secondSize = shown.size();
            shown.reject();
        });
        QVERIFY(!platform::confirmed(dialog.ShowSave()));
        // The first dialog was an Open and this one a Save, so the size is shared by both kinds.
        QCOMPARE(secondSize, firstSize + QSize(37, 23));
    }

    void printSetupDialogOpensOnTheLastChoice()
    {
        auto printers = std::make_unique<FakePrinterSystem>();
        FakePrinterSystem *fake = printers.get();
        platform::DesktopCommonDialog dialog(nullptr, std::move(printers));

        QString firstPrinter;
        QStringList officePapers;
        whenShown<QDialog>([&](QDialog &shown) {
            auto *printer = shown.findChild<QComboBox *>("printerName");
            auto *paper = shown.findChild<QComboBox *>("paperSize");
            firstPrinter = printer->currentText();
            printer->setFocus();
            // Home moves from the default printer to the first in the list, Office Laser. The
            // papers are read only after this, so they must be those of the newly selected
            // printer.
            QTest::keyClick(printer, Qt::Key_Home);
            for (int i = 0; i < paper->count(); ++i)
                officePapers << paper->itemText(i);
            // Papers are found by the name Qt gives the page size, so the test does not depend on
            // their order in the box.
            paper->setCurrentIndex(paper->findText(QPageSize(QPageSize::Letter).name()));
            QTest::mouseClick(shown.findChild<QRadioButton *>("landscape"), Qt::LeftButton);
            shown.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        QVERIFY(platform::confirmed(dialog.ShowPrinter()));
        // With nothing chosen yet it opens on the default printer.
        QCOMPARE(firstPrinter, QString("Label Writer"));
        QCOMPARE(
            officePapers,
            (QStringList{QPageSize(QPageSize::A4).name(), QPageSize(QPageSize::Letter).name()}));
        const PrintSetup expected{
            "Office Laser", QPageSize(QPageSize::Letter), QPageLayout::Landscape};
        QCOMPARE(dialog.printSetup().printerName, expected.printerName);
        QCOMPARE(dialog.printSetup().pageSize, expected.pageSize);
        QCOMPARE(dialog.printSetup().orientation, expected.orientation);
        // The option to make the choice the default was never switched off, so confirming records
        // exactly one default.
        QCOMPARE(fake->defaults().size(), size_t(1));

        QString reopenedOn;
        QString reopenedPaper;
        bool reopenedLandscape = false;
        whenShown<QDialog>([&](QDialog &shown) {
            reopenedOn = shown.findChild<QComboBox *>("printerName")->currentText();
            reopenedPaper = shown.findChild<QComboBox *>("paperSize")->currentText();
            reopenedLandscape = shown.findChild<QRadioButton *>("landscape")->isChecked();
            shown.reject();
        });
        QVERIFY(!platform::confirmed(dialog.ShowPrinter()));
        QCOMPARE(reopenedOn, QString("Office Laser"));
        QCOMPARE(reopenedPaper, QPageSize(QPageSize::Letter).name());
        QVERIFY(reopenedLandscape);
        // The second dialog was cancelled, so the earlier choice still stands.
        QCOMPARE(dialog.printSetup().pageSize, expected.pageSize);
    }
};

// Creates the application object that the widgets need and runs all the slots. The moc output is
// included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(CommonDialogTest)
#include "common_dialog_test.moc"
