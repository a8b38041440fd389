/*
 * Builds the program's dialogs one after another, shows each on screen and fails if a control in
 * it lacks accessible text. A data row carries a factory and not a finished dialog, so a dialog is
 * made, shown and destroyed inside the one test run that uses it. The check looks for a descendant
 * named customizeDialog and otherwise takes the widget the factory returned, which lets a row wrap
 * its dialog in an owner. What the helper reports is joined into the failure message.
 */
#include "platform/dialogs/color_dialog.h"
#include "platform/dialogs/find_replace_dialog.h"
#include "platform/dialogs/font_dialog.h"
#include "platform/dialogs/print_setup_dialog.h"
#include "platform/toolbar/toolbar.h"
#include "platform/toolbar/toolbar_customize_dialog.h"
#include "support/accessible_controls.h"
#include "support/fake_printer_system.h"
#include "support/test_support.h"

#include <QTest>

#include <functional>
#include <memory>

using MakeDialog = std::function<std::unique_ptr<QWidget>()>;
// Makes the factory type known to Qt's meta-type system, through which QTest passes the values of
// its data columns.
Q_DECLARE_METATYPE(MakeDialog)

// What a screen reader says of each control of the program's own dialogs: a name and a
// description for every one.
class DialogAccessibilityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void everyControlHasANameAndADescription_data()
    {
        QTest::addColumn<MakeDialog>("make");

        using platform::FindReplaceDialog;
        QTest::newRow("Find") << MakeDialog([] {
            return std::make_unique<FindReplaceDialog>(
                FindReplaceDialog::Kind::Find, platform::FindReplaceRecord{}, nullptr);
        });
        QTest::newRow("Replace") << MakeDialog([] {
            return std::make_unique<FindReplaceDialog>(
                FindReplaceDialog::Kind::Replace, platform::FindReplaceRecord{}, nullptr);
        });
        QTest::newRow("Font") << MakeDialog(
            [] { return std::make_unique<platform::FontDialog>("Liberation Sans", 12.0f); });
        QTest::newRow("Color") << MakeDialog(
            [] { return std::make_unique<platform::ColorDialog>(0x0000ffu); });
        QTest::newRow("Print Setup") << MakeDialog([] {
            return std::make_unique<platform::PrintSetupDialog>(
                testsupport::FakePrinterSystem::twoPrinters(), platform::PrintSetup{});
        });
        QTest::newRow("Customize Toolbar") << MakeDialog([] {
            // The dialog edits a toolbar, which must outlive it: the dialog owns it here.
            auto holder = std::make_unique<QWidget>();
            auto *toolbar = new platform::Toolbar(holder.get());
            toolbar->addButton("bold", platform::ButtonStyle::Check)->setDescription("Bold");
            toolbar->addButton({}, platform::ButtonStyle::Separator);
            toolbar->addButton("italic", platform::ButtonStyle::Check)->setDescription("Italic");
            auto *dialog = new platform::ToolbarCustomizeDialog(*toolbar, holder.get());
            // The factory hands back the holder, so this name is what lets the test find the
            // dialog inside it. Change it here and in the test together.
            dialog->setObjectName("customizeDialog");
            return holder;
        });
    }

    void everyControlHasANameAndADescription()
    {
        QFETCH(MakeDialog, make);
        // Keeps the returned widget, and with it a dialog inside a holder, alive until the check
        // is done.
        const std::unique_ptr<QWidget> made = make();
        QWidget *dialog = made->findChild<QWidget *>("customizeDialog");
        // findChild looks at descendants only, so null means that the row returned the dialog
        // itself.
        if (!dialog)
            dialog = made.get();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QStringList missing = testsupport::controlsWithoutAccessibleText(*dialog);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join("\n")));
    }
};

QTEST_MAIN(DialogAccessibilityTest)
#include "dialog_accessibility_test.moc"
