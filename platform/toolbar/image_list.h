#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

// The picture of a bitmap (.bmp) file; a null image when the file is missing, unreadable, no
// regular file, holds no bitmap, or declares more than MaxImageSide pixels on a side.
QImage loadBitmap(const QString &path);

// Keyed pictures for a toolbar, never drawn itself. Silver (192, 192, 192) pixels are transparent,
// and every picture has the size of the first one added, scaled down to fit 64 × 64 if larger.
class ImageList
{
public:
    void add(const QString &key, const QImage &picture);

    // A null pixmap for a key not in the list.
    QPixmap picture(const QString &key) const;
    QStringList keys() const;
    QSize imageSize() const { return m_imageSize; }

private:
    struct Entry
    {
        QString key;
        QPixmap picture;
    };

    std::vector<Entry> m_entries;
    QSize m_imageSize;
};

} // namespace platform
