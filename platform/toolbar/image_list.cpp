#include "platform/toolbar/image_list.h"

#include <algorithm>

namespace platform {

namespace {

constexpr QRgb TransparentColor = qRgb(192, 192, 192);

} // namespace

QImage loadBitmap(const QString &path)
{
    QImage image;
    if (!image.load(path, "BMP"))
        return {};
    return image;
}

void ImageList::add(const QString &key, const QImage &picture)
{
    if (m_entries.empty())
        m_imageSize = picture.size();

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
