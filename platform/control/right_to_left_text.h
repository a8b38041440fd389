#pragma once

#include <QStringView>

namespace platform {

// The kinds of characters in a right-to-left paragraph's text that make the bidirectional
// algorithm order a character by text far from it. Without left-to-right letters, explicit
// embeddings, overrides or isolates, and without European digits among Arabic letters (which rule
// W2 turns into Arabic numbers by the letter before them, however far), every letter, neutral and
// bracket resolves to the paragraph's level and every number to the one above, whatever text comes
// before: a piece of the paragraph, laid out from one of its lines, orders its text as the whole
// paragraph does.
struct RightToLeftText
{
    bool leftToRightLetters = false;
    bool explicitLevels = false;
    bool arabicLetters = false;
    bool europeanDigits = false;

    void add(QStringView text);
    bool levelsLocal() const
    {
        return !leftToRightLetters && !explicitLevels && !(arabicLetters && europeanDigits);
    }
};

} // namespace platform
