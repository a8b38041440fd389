#include "editor/document_recovery.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

// The benchmarks measure the real editor widget, so they need an application; offscreen unless
// a display is asked for.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The editor windows measured keep recovery copies and read settings: not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setOrganizationName("Ostrel");
    QApplication::setApplicationName("Ostrel Edit benchmarks");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The documents measured were never saved: their copies would only fill the disk.
    QDir(editor::DocumentRecovery::folder()).removeRecursively();
    return 0;
}
