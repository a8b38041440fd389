/*
 * Gives tests a controlled environment: message boxes answered by code, a throwaway working
 * folder, settings kept away from the user's, and small file and document helpers. The two guard
 * classes change something process-wide for as long as they live. isolateTestEnvironment lasts for
 * the whole process, so it belongs before the first use of settings.
 */
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>

namespace testsupport {

MessageBoxRecorder::MessageBoxRecorder()
{
    platform::setMessageBoxHandler([this](const platform::MessageBoxCall &call) {
        m_calls.push_back(call);
        // m_answer is read at each call, so answerQuestions also governs boxes shown later.
        return call.buttons == platform::MessageButtons::Ok ? platform::MessageAnswer::Ok
                                                            : m_answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    // The handler captures this, so it has to go before the recorder does.
    platform::setMessageBoxHandler({});
}

TemporaryWorkingDirectory::TemporaryWorkingDirectory()
    : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

TemporaryWorkingDirectory::~TemporaryWorkingDirectory()
{
    // Runs before m_dir is destroyed, so the process has left the folder by the time it is
    // deleted.
    QDir::setCurrent(m_previous);
}

int pictureCount(const QTextDocument &document)
{
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            count += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    }
    return count;
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList rtfFixtures()
{
    const QDir folder(QStringLiteral(OSTREL_TEST_FIXTURES "/rtf"));
    QStringList fixtures;
    QDirIterator files(folder.path(), {"*.rtf"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        fixtures << folder.relativeFilePath(files.next());
    // QDirIterator promises no order; sorting gives the same list on each run.
    fixtures.sort();
    return fixtures;
}

void isolateTestEnvironment()
{
    QStandardPaths::setTestModeEnabled(true);
    // QSettings reads and writes nothing for an application without these names. A name of the
    // process's own gives it a state folder of its own (editors keep recovery copies there), which
    // goes when it ends.
    QCoreApplication::setOrganizationName("Ostrel");
    QCoreApplication::setApplicationName(
        QString("Ostrel Edit tests %1").arg(QCoreApplication::applicationPid()));
    // Runs as the application object is destroyed; the folder it removes follows from the test
    // mode and the names set above.
    qAddPostRoutine([] {
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
            .removeRecursively();
    });
    // Static, so the folder lasts until the process ends and not just until this call returns.
    static QTemporaryDir settingsDir;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
}

} // namespace testsupport
