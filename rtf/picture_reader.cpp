/*
 * Collects the data and sizes of one picture and makes an Image of them on request. Hex and binary
 * data both end in append, which enforces the size limit; once that is passed, later data is
 * ignored and no picture results. The image keeps the encoded bytes as they came: they are
 * examined only for their pixel size.
 */
#include "rtf/picture_reader.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace rtf {

namespace {

// A twip is 1/1440 inch, so this takes 96 pixels to the inch.
constexpr int twipsPerPixel = 15;
// Keeps a size in twips within an int, whatever the scale.
constexpr double maxTwips = 1 << 24;

} // namespace

void PictureReader::setDimension(Dimension dimension, int value)
{
    // A negative size becomes 0, which image() takes as not given.
    value = std::max(value, 0);
    switch (dimension) {
    case Dimension::Width:
        m_width = value;
        break;
    case Dimension::Height:
        m_height = value;
        break;
    case Dimension::GoalWidth:
        m_goalWidth = value;
        break;
    case Dimension::GoalHeight:
        m_goalHeight = value;
        break;
    case Dimension::ScaleX:
        m_scaleX = value;
        break;
    case Dimension::ScaleY:
        m_scaleY = value;
        break;
    }
}

void PictureReader::hexText(QByteArrayView text)
{
    // Data of an unknown kind is kept, because the kind may still be set after it.
    if (m_tooLarge || (m_kind != Kind::Png && m_kind != Kind::Jpeg && m_kind != Kind::Unknown))
        return;
    // Digits pair up across the pieces of text that line ends cut the data into.
    QByteArray digits = m_oddDigit;
    digits.reserve(text.size() + 1);
    for (const char c : text) {
        if (std::isxdigit(uchar(c)))
            digits.append(c);
    }
    // "895" leaves the 5 behind; if "04E" follows, the bytes 50 and 4E are added.
    m_oddDigit = digits.size() % 2 != 0 ? digits.last(1) : QByteArray();
    digits.chop(m_oddDigit.size());
    append(QByteArray::fromHex(digits));
}

void PictureReader::binary(QByteArrayView bytes)
{
    if (!m_tooLarge)
        append(bytes);
}

bool PictureReader::append(QByteArrayView bytes)
{
    // Tested before appending, so that the collected data never outgrows the limit.
    if (m_data.size() + bytes.size() > maxDecodedBytes) {
        m_tooLarge = true;
        m_data.clear();
        return false;
    }
    m_data.append(bytes);
    return true;
}

std::optional<Image> PictureReader::image() const
{
    if (m_tooLarge || (m_kind != Kind::Png && m_kind != Kind::Jpeg) || m_data.isEmpty())
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(m_data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, m_kind == Kind::Png ? "png" : "jpeg");
    const QSize pixels = reader.size();
    // Four bytes a pixel: 4096 by 4096 just fits the limit. The product is taken in 64 bits, as it
    // could overflow an int.
    if (!pixels.isValid() || pixels.isEmpty()
        || qint64(pixels.width()) * pixels.height() * 4 > maxDecodedBytes)
        return std::nullopt;

    const auto shown = [](int goal, int declared, int decoded, int scale) {
        // The goal size wins, then the declared pixels, then the decoded ones. With no goal, 100
        // declared pixels at 50 percent give 750 twips. A scale of 0 still leaves 1 twip.
        const double twips
            = goal > 0 ? goal : double(declared > 0 ? declared : decoded) * twipsPerPixel;
        return int(std::lround(std::clamp(twips * scale / 100.0, 1.0, maxTwips)));
    };
    Image image;
    image.kind = m_kind == Kind::Png ? ImageKind::Png : ImageKind::Jpeg;
    image.data = m_data;
    image.widthTwips = shown(m_goalWidth, m_width, pixels.width(), m_scaleX);
    image.heightTwips = shown(m_goalHeight, m_height, pixels.height(), m_scaleY);
    return image;
}

} // namespace rtf
