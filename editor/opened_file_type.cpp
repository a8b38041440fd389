#include "editor/opened_file_type.h"

#include "rtf/file_name.h"
#include "rtf/regular_file.h"
#include "rtf/rtf_reader.h"

#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace editor {

namespace {

// Positions in the save dialog's list of file types.
constexpr int RtfFileType = 1;
constexpr int TxtFileType = 2;
constexpr int AllFilesType = 10;

bool startsAsRtf(const QString &path)
{
    // By its bytes: QFile cannot open a name that is no UTF-8.
    const rtf::FileDescriptor file(::open(rtf::encodeFileName(path).constData(),
                                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    char start[16];
    const ssize_t got = file.get() < 0 ? -1 : ::read(file.get(), start, sizeof start);
    return got > 0 && rtf::isRtf(QByteArrayView(start, got));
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
