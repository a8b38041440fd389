/*
 * Measures and paints inline pictures; nothing is kept between calls, so painting looks the image
 * up again in the document by its format's name.
 */
#include "platform/control/image_object.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

namespace platform {

namespace {

QImage imageOf(QTextDocument *document, const QTextImageFormat &format)
{
    const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (resource.typeId() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.typeId() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    if (resource.typeId() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray());
    // Any other type, or no resource, gives a null image, which measuring sees as an empty size
    // and painting skips.
    return {};
}

} // namespace

QSizeF ImageObject::intrinsicSize(QTextDocument *document, int, const QTextFormat &format)
{
    const QTextImageFormat image = format.toImageFormat();
    const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
    // Both sides given settle the size without looking the image up, even if they change its
    // proportions.
    if (hasWidth && hasHeight)
        return {image.width(), image.height()};
    const QSizeF natural = imageOf(document, image).size();
    // Keeps a zero side out of the divisions below; a side the format leaves out becomes 0.
    if (natural.isEmpty())
        return {hasWidth ? image.width() : 0, hasHeight ? image.height() : 0};
    // A 200 by 100 image given width 50 gets height 100 * 50 / 200 = 25.
    if (hasWidth)
        return {image.width(), natural.height() * image.width() / natural.width()};
    if (hasHeight)
        return {natural.width() * image.height() / natural.height(), image.height()};
    return natural;
}

void ImageObject::drawObject(
    QPainter *painter, const QRectF &rect, QTextDocument *document, int, const QTextFormat &format)
{
    const QImage image = imageOf(document, format.toImageFormat());
    // The image is stretched to fill rect, whatever its own size.
    if (!image.isNull())
        painter->drawImage(rect, image);
}

} // namespace platform
