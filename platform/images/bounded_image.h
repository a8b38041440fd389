#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {

// No picture from outside (a file, the clipboard, pasted markup) may declare more pixels than this
// on a side: decoding a larger one costs seconds and gigabytes, and no toolbar or page shows it.
constexpr int MaxImageSide = 4096;

// The picture the bytes hold, or a null image when they hold none or their header declares more
// than MaxImageSide pixels on a side; the header is read before any pixel is decoded. An empty
// format lets the bytes tell theirs.
QImage decodeBoundedImage(const QByteArray &bytes, const QByteArray &format = {});

} // namespace platform
