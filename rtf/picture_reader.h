#pragma once

#include "rtf/rich_text.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace rtf {

// What one {\pict} group gives, collected as the group is read.
class PictureReader
{
public:
    // Larger pictures, as data or decoded to pixels, are skipped.
    static constexpr qsizetype maxDecodedBytes = qsizetype(64) << 20;

    enum class Kind { Unknown, Png, Jpeg, Other };
    enum class Dimension { Width, Height, GoalWidth, GoalHeight, ScaleX, ScaleY };

    void setKind(Kind kind) { m_kind = kind; }
    void setDimension(Dimension dimension, int value);
    void hexText(QByteArrayView text);
    void binary(QByteArrayView bytes);

    // The picture, shown at its goal size scaled; std::nullopt when it is not PNG or JPEG, is too
    // large or cannot be decoded.
    std::optional<Image> image() const;

private:
    bool append(QByteArrayView bytes);

    Kind m_kind = Kind::Unknown;
    QByteArray m_data;
    QByteArray m_oddDigit; // a hex digit still waiting for its pair
    bool m_tooLarge = false;
    int m_width = 0; // \picw, \pich: pixels for PNG and JPEG
    int m_height = 0;
    int m_goalWidth = 0; // \picwgoal, \pichgoal: twips
    int m_goalHeight = 0;
    int m_scaleX = 100; // percent
    int m_scaleY = 100;
};

} // namespace rtf
