#include "platform/toolbar/user_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sys/stat.h>

namespace platform {

namespace {

// QSettings tells where it keeps a file only once it has read it; asked for an organization that
// has no files, it reads none and names the folder and the extension that ours use.
QString userSettingsFile()
{
    const QSettings probe(QSettings::defaultFormat(),
                          QSettings::UserScope,
                          QUuid::createUuid().toString(QUuid::WithoutBraces),
                          "probe");
    const QFileInfo probed(probe.fileName());
    return QDir::cleanPath(probed.absolutePath() + "/../" + QCoreApplication::organizationName()
                           + u'/' + QCoreApplication::applicationName() + u'.' + probed.suffix());
}

} // namespace

std::unique_ptr<QSettings> openUserSettings()
{
    const QString path = userSettingsFile();
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return nullptr;
    return std::make_unique<QSettings>(path, QSettings::defaultFormat());
}

} // namespace platform
