#include "app/address_space.h"
#include "app/app_version.h"
#include "app/automation_servers.h"
#include "app/splash_window.h"
#include "app/termination_signals.h"
#include "base/program_name.h"
#include "editor/editor_window.h"
#include "rtf/file_name.h"
#include "rtf/in_place_save.h"

#include <QApplication>
#include <QCommandLineParser>

#include <csignal>
#include <memory>

int main(int argc, char *argv[])
{
    app::boundReservedAddressSpace();
    // Under a file-size limit a save then fails with "File too large" instead of ending the
    // program and the unsaved document with it.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    QApplication::setApplicationName(base::ProgramName);
    QApplication::setOrganizationName("Ostrel");
    QApplication::setApplicationVersion(QString("%1.%2.%3")
                                            .arg(app::VersionMajor)
                                            .arg(app::VersionMinor)
                                            .arg(app::VersionRevision));
    app::registerAutomationServers();
    app::closeWindowsOnTerminationSignals();
    rtf::recoverInterruptedSaves();

    QCommandLineParser commandLine;
    commandLine.setApplicationDescription("A small word processor for rich-text documents.");
    commandLine.addHelpOption();
    commandLine.addVersionOption();
    commandLine.addPositionalArgument("file", "The document to open.", "[file]");
    // QApplication::arguments() would turn a name that is no UTF-8 into another one.
    commandLine.process(rtf::decodeArguments(argc, argv));
    const QStringList files = commandLine.positionalArguments();

    std::unique_ptr<editor::EditorWindow> form2;
    // The splash hands over once, so the files are opened once.
    auto *form1 = new app::SplashWindow([&form2, &application, &files] {
        if (!form2) {
            form2 = std::make_unique<editor::EditorWindow>();
            QObject::connect(
                form2.get(), &editor::EditorWindow::closed, &application, &QCoreApplication::quit);
        }
        form2->makeVisible();
        // On the screen first, so that a long load shows its progress; the unsaved work first:
        // a file given as well then opens over it as one undo step.
        form2->afterFirstPaint([&form2, &files] {
            form2->restoreUnsavedDocument();
            form2->openFiles(files);
        });
    });
    form1->show();
    form1->activateWindow();
    return application.exec();
}
