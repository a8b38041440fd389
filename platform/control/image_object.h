#pragma once

#include <QObject>
#include <QTextObjectInterface>

namespace platform {

// Draws the document's inline pictures for a layout of the control's own; Qt registers its
// equivalent only with its own document layout. A picture takes the size its format gives, or
// the size of its image, scaled to keep its proportions when only one side is given.
class ImageObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter,
                    const QRectF &rect,
                    QTextDocument *document,
                    int position,
                    const QTextFormat &format) override;
};

} // namespace platform
