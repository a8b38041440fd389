#include "rtf/recovery_file.h"

#include "rtf/file_name.h"
#include "rtf/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace rtf {

namespace {

// A line that names what the file is, then the state as one line of JSON, then the RTF.
constexpr QByteArrayView Signature = "Ostrel Edit recovery 1\n";

// A copy is a document the editor held: the same bound as for opened files.
constexpr qint64 MaxRecoveryFileSize = qint64(1) << 31;

QByteArray stateLine(const RecoveryState &state)
{
    // As its bytes: JSON's UTF-8 cannot hold a name that is no UTF-8.
    const QJsonObject object{
        {"file", QString::fromLatin1(encodeFileName(state.fileName).toPercentEncoding("/"))},
        {"type", state.fileType},
        {"selectionStart", state.selectionStart},
        {"selectionLength", state.selectionLength},
        {"topOfView", state.topOfView}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<RecoveryState> stateOf(QByteArrayView line)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonObject object = json.object();
    RecoveryState state;
    state.fileName = decodeFileName(
        QByteArray::fromPercentEncoding(object.value("file").toString().toLatin1()));
    state.fileType = object.value("type").toInt(1);
    state.selectionStart = std::max(0, object.value("selectionStart").toInt());
    state.selectionLength = std::max(0, object.value("selectionLength").toInt());
    state.topOfView = std::max(0, object.value("topOfView").toInt());
    return state;
}

} // namespace

base::Result<void> writeRecoveryFile(const QString &path, const RecoveryCopy &copy)
{
    struct stat target = {};
    if (::lstat(encodeFileName(path).constData(), &target) == 0 && !S_ISREG(target.st_mode))
        return notRegularFile(path, target.st_mode);
    QSaveFile file(path);
    // QSaveFile syncs the new file before it takes the old one's name.
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && writeAll(file, Signature) && writeAll(file, stateLine(copy.state))
                         && writeAll(file, copy.rtf) && file.commit();
    if (!written)
        return base::Failure{file.errorString()};
    syncFolderOf(path);
    return {};
}

base::Result<RecoveryCopy> readRecoveryFile(const QString &path)
{
    const base::Result<QByteArray> bytes = readRegularFile(path, MaxRecoveryFileSize);
    if (!bytes)
        return base::Failure{bytes.error()};
    const QByteArrayView data(*bytes);
    const qsizetype stateEnd = data.indexOf('\n', Signature.size());
    std::optional<RecoveryState> state;
    if (data.startsWith(Signature) && stateEnd >= 0)
        state = stateOf(data.sliced(Signature.size(), stateEnd - Signature.size()));
    if (!state)
        return base::Failure{QStringLiteral("It is no recovery copy of this program.")};
    return RecoveryCopy{*state, bytes->sliced(stateEnd + 1)};
}

} // namespace rtf
