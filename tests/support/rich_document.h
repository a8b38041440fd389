#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace testsupport {

// A picture of one colour.
QImage filledImage(int width, int height, const QColor &color);
// The picture as a file of that format ("PNG", "JPEG") holds it.
QByteArray encodedImage(const QImage &image, const char *format);

// A PNG of 4 × 3 pixels.
QByteArray smallPng();

// RTF of a document with one of each thing the control keeps beyond plain text: a link, a
// strike-out, a highlight, a bulleted and a numbered list, a 2 × 2 table and a picture.
QString richDocumentRtf();

} // namespace testsupport
