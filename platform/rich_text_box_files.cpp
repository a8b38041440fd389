// Interim plain-text file members until the RTF reader and writer land.
#include "platform/rich_text_box.h"

#include <QFile>
#include <QSaveFile>

namespace platform {

namespace {

// A write cut short (disk full, file-size limit) reports no error; writing on until a write fails
// outright gives the system's reason.
bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

QString RichTextBox::TextRTF() const
{
    return Text();
}

void RichTextBox::setTextRTF(const QString &rtf)
{
    setText(rtf);
}

bool RichTextBox::LoadFile(const QString &path, FileFormat, QString *errorMessage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorMessage)
            *errorMessage = file.errorString();
        return false;
    }
    setText(QString::fromUtf8(file.readAll()));
    return true;
}

bool RichTextBox::SaveFile(const QString &path, FileFormat, QString *errorMessage) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writeAll(file, Text().toUtf8()) || !file.commit()) {
        if (errorMessage)
            *errorMessage = file.errorString();
        return false;
    }
    return true;
}

} // namespace platform
