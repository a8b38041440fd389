/*
 * Hashes a character format from its fields, the yes-or-no ones packed into one int.
 */
#include "platform/rtf/rich_text.h"

#include <QHash>

namespace platform::rtf {

size_t qHash(const CharacterFormat &format, size_t seed)
{
    // Bold and underlined with a colour gives 1 + 4 + 8 = 13; the last bit tells colour 0 from no
    // colour.
    const int flags = int(format.bold) | int(format.italic) << 1 | int(format.underline) << 2
                      | int(format.color.has_value()) << 3;
    return qHashMulti(seed, flags, format.font, format.pointSize, format.color.value_or(0));
}

} // namespace platform::rtf
