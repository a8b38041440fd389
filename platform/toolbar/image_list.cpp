#include "platform/toolbar/image_list.h"

#include "platform/images/bounded_image.h"
#include "rtf/regular_file.h"

#include <QFile>

#include <algorithm>

namespace platform {

namespace {

constexpr QRgb TransparentColor = qRgb(192, 192, 192);
constexpr int MaxPictureSide = 64;
// A 32-bit bitmap of the largest size decoded, and its header.
constexpr qint64 MaxBitmapFileSize = qint64(MaxImageSide) * MaxImageSide * 4 + 4096;

} // namespace

QImage loadBitmap(const QString &path)
{
    // The pictures built into the program are trusted; any other is read only from a regular
    // file, so a pipe named open.bmp cannot block the start.
    if (path.startsWith(u':')) {
        QFile resource(path);
        return resource.open(QIODevice::ReadOnly) ? decodeBoundedImage(resource.readAll(), "BMP")
                                                  : QImage();
    }
    const base::Result<QByteArray> bytes = rtf::readRegularFile(path, MaxBitmapFileSize);
    return bytes ? decodeBoundedImage(*bytes, "BMP") : QImage();
}

void ImageList::add(const QString &key, const QImage &picture)
{
    if (m_entries.empty()) {
        m_imageSize = picture.size();
        // A large first picture would make every button as large and push the document off the
        // screen: it is scaled down to fit, keeping its shape.
        if (m_imageSize.width() > MaxPictureSide || m_imageSize.height() > MaxPictureSide) {
            m_imageSize = m_imageSize.scaled(MaxPictureSide, MaxPictureSide, Qt::KeepAspectRatio)
                              .expandedTo(QSize(1, 1));
        }
    }

    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (image.size() != m_imageSize) {
        // Pixel art stays crisp: no smoothing.
        image = image.scaled(m_imageSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::replace(line, line + image.width(), TransparentColor, qRgba(0, 0, 0, 0));
    }
    m_entries.push_back({key, QPixmap::fromImage(image)});
}

QPixmap ImageList::picture(const QString &key) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&key](const Entry &entry) {
        return entry.key == key;
    });
    return found == m_entries.end() ? QPixmap() : found->picture;
}

QStringList ImageList::keys() const
{
    QStringList keys;
    for (const Entry &entry : m_entries)
        keys << entry.key;
    return keys;
}

} // namespace platform
