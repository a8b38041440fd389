#include "editor/opened_file_type.h"

#include "rtf/rtf_reader.h"

#include <QFile>
#include <QFileInfo>

namespace editor {

namespace {

// Positions in the save dialog's list of file types.
constexpr int RtfFileType = 1;
constexpr int TxtFileType = 2;
constexpr int AllFilesType = 10;

bool startsAsRtf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && rtf::isRtf(file.read(16));
}

} // namespace

int fileTypeOfOpenedFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare("rtf", Qt::CaseInsensitive) == 0 || startsAsRtf(path))
        return RtfFileType;
    if (suffix.compare("txt", Qt::CaseInsensitive) == 0)
        return TxtFileType;
    return AllFilesType;
}

} // namespace editor
