#include "platform/control/held_resources_document.h"

#include "platform/images/bounded_image.h"

#include <QImage>
#include <QPixmap>
#include <QUrl>

namespace platform {

namespace {

// The bytes of a data: URL ("data:image/png;base64,...", or percent-encoded).
QByteArray dataUrlPayload(const QUrl &url)
{
    const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    const qsizetype comma = path.indexOf(',');
    if (comma < 0)
        return {};
    const QByteArray header = path.first(comma);
    const QByteArray payload = QByteArray::fromPercentEncoding(path.sliced(comma + 1));
    return header.endsWith(";base64") ? QByteArray::fromBase64(payload) : payload;
}

} // namespace

bool HeldResourcesDocument::holdsImage(const QString &name) const
{
    // The image handler names its resource this way; a name it cannot find there it would load
    // as a file itself.
    const QVariant held = resource(ImageResource, QUrl::fromEncoded(name.toUtf8()));
    switch (held.typeId()) {
    case QMetaType::QImage:
        return !held.value<QImage>().isNull();
    case QMetaType::QPixmap:
        return !held.value<QPixmap>().isNull();
    case QMetaType::QByteArray:
        return !decodeBoundedImage(held.toByteArray()).isNull();
    default:
        return false;
    }
}

QVariant HeldResourcesDocument::loadResource(int type, const QUrl &name)
{
    if (type != ImageResource || name.scheme().compare("data", Qt::CaseInsensitive) != 0)
        return {};
    const QImage image = decodeBoundedImage(dataUrlPayload(name));
    if (image.isNull())
        return {};
    // Decoded once, not at every paint.
    addResource(ImageResource, name, image);
    return image;
}

} // namespace platform
