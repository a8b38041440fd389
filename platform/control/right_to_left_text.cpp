/*
 * Notes which kinds of character a text holds, for levelsLocal to answer from the four flags. The
 * flags are only ever set, so repeated calls to add gather a paragraph piece by piece.
 */
#include "platform/control/right_to_left_text.h"

#include <QChar>

namespace platform {

void RightToLeftText::add(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text[i].unicode();
        // A character beyond the basic plane has its direction only as a pair; a lone surrogate is
        // looked up as it stands.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        switch (QChar::direction(character)) {
        case QChar::DirL:
            leftToRightLetters = true;
            break;
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            explicitLevels = true;
            break;
        case QChar::DirAL:
            arabicLetters = true;
            break;
        case QChar::DirEN:
            europeanDigits = true;
            break;
        default:
            break;
        }
    }
}

} // namespace platform
