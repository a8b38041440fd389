#include "rtf/rich_text.h"

#include <QHash>

namespace rtf {

const char *alignmentName(ParagraphAlignment alignment)
{
    switch (alignment) {
    case ParagraphAlignment::Left:
        return "left";
    case ParagraphAlignment::Right:
        return "right";
    case ParagraphAlignment::Center:
        return "center";
    case ParagraphAlignment::Justify:
        return "justify";
    }
    return "left";
}

size_t qHash(const CharacterFormat &format, size_t seed)
{
    const int flags = int(format.bold) | int(format.italic) << 1 | int(format.underline) << 2
                      | int(format.color.has_value()) << 3;
    return qHashMulti(seed, flags, format.font, format.pointSize, format.color.value_or(0));
}

} // namespace rtf
