/*
 * Finds hidden text by its character formats and overwrites it one character for one, so that
 * offsets in the string still match positions in the document.
 */
#include "platform/control/hidden_text_mask.h"

#include "rtf/character_properties.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace platform {

bool mayHoldHiddenText(const QTextDocument &document)
{
    const QList<QTextFormat> formats = document.allFormats();
    return std::any_of(formats.cbegin(), formats.cend(), [](const QTextFormat &format) {
        return format.isCharFormat() && rtf::isHidden(format.toCharFormat());
    });
}

void maskHiddenText(const QTextDocument &document, int start, QString &text)
{
    const int end = start + int(text.size());
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!rtf::isHidden(fragment.charFormat()))
                continue;
            // Clips the fragment to the text: with start 10 and 5 characters, a fragment at 8 of
            // length 4 gives 10 to 12, masking text[0] and text[1]. One that ends before start
            // gives an empty range.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            for (int position = from; position < to; ++position)
                text[position - start] = HiddenCharacter;
        }
    }
}

} // namespace platform
