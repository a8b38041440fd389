/*
 * Runs LibreOffice or AbiWord as a child process without a display to rewrite an RTF file in
 * another format, and returns the path of the result. The arguments follow from the program's file
 * name. Calls in one process share a temporary home folder. An empty string stands for each kind
 * of failure.
 */
#include "support/oracle_conversion.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

namespace testsupport {

QString convertedByOracle(const QString &program, const QString &rtfPath, const QString &format)
{
    static QTemporaryDir home;
    const QFileInfo input(rtfPath);
    const QString out = input.dir().filePath("converted");
    QDir().mkpath(out);
    // LibreOffice gets only a folder and names the file after the input, so this path must follow
    // its rule: "a.b.rtf" to fodt gives "a.b.fodt".
    const QString converted = QDir(out).filePath(input.completeBaseName() + '.' + format);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
    QStringList arguments;
    if (QFileInfo(program).fileName() == "abiword") {
        arguments = {"--to=" + format, "--to-name=" + converted, rtfPath};
    } else {
        arguments
            = {"-env:UserInstallation="
                   + QUrl::fromLocalFile(home.filePath("libreoffice")).toString(QUrl::FullyEncoded),
               "--headless",
               "--norestore",
               "--convert-to",
               format,
               "--outdir",
               out,
               rtfPath};
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // Also false when the program could not start, so that case ends here too.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        qWarning("%s did not finish", qPrintable(program));
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0
        || !QFileInfo::exists(converted))
        return {};
    return converted;
}

} // namespace testsupport
