// Interim plain-text file members until the RTF reader and writer land.
#include "platform/rich_text_box.h"

#include <QFile>
#include <QSaveFile>

namespace platform {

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
    if (!file.open(QIODevice::WriteOnly) || file.write(Text().toUtf8()) < 0 || !file.commit()) {
        if (errorMessage)
            *errorMessage = file.errorString();
        return false;
    }
    return true;
}

} // namespace platform
