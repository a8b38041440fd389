#include "app/app_version.h"
#include "app/automation_servers.h"
#include "app/splash_window.h"
#include "editor/editor_window.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(app::ApplicationTitle);
    QApplication::setOrganizationName("Ostrel");
    QApplication::setApplicationVersion(QString("%1.%2.%3")
                                            .arg(app::VersionMajor)
                                            .arg(app::VersionMinor)
                                            .arg(app::VersionRevision));
    app::registerAutomationServers();

    std::unique_ptr<editor::EditorWindow> form2;
    auto *form1 = new app::SplashWindow([&form2, &application] {
        if (!form2) {
            form2 = std::make_unique<editor::EditorWindow>();
            QObject::connect(
                form2.get(), &editor::EditorWindow::closed, &application, &QCoreApplication::quit);
        }
        form2->makeVisible();
    });
    form1->show();
    form1->activateWindow();
    return application.exec();
}
