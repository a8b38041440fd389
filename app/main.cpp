#include "app/address_space.h"
#include "app/app_version.h"
#include "app/automation_servers.h"
#include "app/first_paint.h"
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
    const auto editorWindow = [&form2, &application] {
        if (!form2) {
            form2 = std::make_unique<editor::EditorWindow>();
            QObject::connect(
                form2.get(), &editor::EditorWindow::closed, &application, &QCoreApplication::quit);
        }
        return form2.get();
    };
    // The unsaved work first: a file given as well then opens over it as one undo step. A load
    // lets the event loop run between its parts, so the splash goes on answering meanwhile, and
    // hands over on time to the window with what is built so far.
    bool documentPrepared = false;
    const auto prepareDocument = [&editorWindow, &documentPrepared, &files] {
        if (std::exchange(documentPrepared, true))
            return;
        editorWindow()->prepareToShow();
        editorWindow()->restoreUnsavedDocument();
        editorWindow()->openFiles(files);
    };
    // The splash hands over once.
    auto *form1 = new app::SplashWindow([&editorWindow, &prepareDocument] {
        editorWindow()->makeVisible();
        // Handed over before the splash was first painted: the window, on the screen first,
        // shows the load's progress.
        editorWindow()->afterFirstPaint(prepareDocument);
    });
    form1->show();
    form1->activateWindow();
    // Built while the splash shows, in the window not yet shown, so that at hand-over the document
    // is there; once the splash is on the screen, so that it shows as soon as it did.
    app::afterFirstPaint(*form1, prepareDocument);
    return application.exec();
}
