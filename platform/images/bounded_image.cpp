#include "platform/images/bounded_image.h"

#include <QBuffer>
#include <QImageReader>

namespace platform {

QImage decodeBoundedImage(const QByteArray &bytes, const QByteArray &format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, format);
    // A format that cannot tell its size before decoding is not taken either.
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.width() > MaxImageSide || declared.height() > MaxImageSide)
        return {};
    return reader.read();
}

} // namespace platform
