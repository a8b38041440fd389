/*
 * Turns values of the document model into words, hash values and plain text, and answers small
 * questions about characters and alignments. The functions share no state and leave their
 * arguments unchanged, so they can be called in any order. The two hashes build on each other, a
 * character format's taking in its font's, and both must stay in step with the equality of their
 * types.
 */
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
    // Reached only by a value outside the enumerators, such as a number cast to the type.
    return "left";
}

ParagraphAlignment mirroredAlignment(ParagraphAlignment alignment, bool rightToLeft)
{
    if (!rightToLeft)
        return alignment;
    switch (alignment) {
    case ParagraphAlignment::Left:
        return ParagraphAlignment::Right;
    case ParagraphAlignment::Right:
        return ParagraphAlignment::Left;
    default:
        return alignment;
    }
}

const char *verticalPositionName(VerticalPosition position)
{
    switch (position) {
    case VerticalPosition::Normal:
        return "normal";
    case VerticalPosition::Superscript:
        return "super";
    case VerticalPosition::Subscript:
        return "sub";
    }
    return "normal";
}

size_t qHash(const Font &font, size_t seed)
{
    return qHashMulti(seed, font.name, font.alternative, int(font.family));
}

// Equal formats must hash equal, so only members that operator== compares may go in. Leaving one
// out, or letting two share bits, costs no more than collisions.
size_t qHash(const CharacterFormat &format, size_t seed)
{
    // The has_value bits tell an unset colour from a set colour of value 0, which value_or(0)
    // below makes alike. The vertical position needs two bits, 5 and 6, so the background's starts
    // at 7.
    const int flags = int(format.bold) | int(format.italic) << 1 | int(format.underline) << 2
                      | int(format.color.has_value()) << 3 | int(format.strike) << 4
                      | int(format.vertical) << 5 | int(format.background.has_value()) << 7;
    return qHashMulti(seed,
                      flags,
                      format.font,
                      format.pointSize,
                      format.color.value_or(0),
                      format.background.value_or(0),
                      format.link,
                      format.image,
                      format.style);
}

bool isEastAsian(char32_t c)
{
    // Spares Latin, Greek, Cyrillic and other low characters the script lookup.
    if (c < 0x1100)
        return false;
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return true;
    default:
        return false;
    }
}

// Takes the largest value that still fits, again and again: 1994 gives m, cm, xc, iv. The table
// must stay in descending order with the subtractive pairs in it, or 4 would become iiii. Zero and
// negative numbers give an empty string.
QString romanNumeral(int number)
{
    static const std::pair<int, const char *> digits[] = {{1000, "m"},
                                                          {900, "cm"},
                                                          {500, "d"},
                                                          {400, "cd"},
                                                          {100, "c"},
                                                          {90, "xc"},
                                                          {50, "l"},
                                                          {40, "xl"},
                                                          {10, "x"},
                                                          {9, "ix"},
                                                          {5, "v"},
                                                          {4, "iv"},
                                                          {1, "i"}};
    QString roman;
    for (const auto &[value, letters] : digits) {
        for (; number >= value; number -= value)
            roman += QLatin1String(letters);
    }
    return roman;
}

QString plainText(const RichText &text)
{
    struct OpenTable
    {
        const Table *table;
        size_t row = 0;
        int cell = 0;
    };
    // The innermost table is last; an outer one keeps its row and cell until the nested one's end
    // mark pops it.
    std::vector<OpenTable> open;
    size_t nextTable = 0;
    QString result = text.text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        QChar &c = result[i];
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            c = u'\n';
        } else if (c == tableEndMark) {
            c = u'\n';
            if (!open.empty())
                open.pop_back();
        } else if (c == cellStartMark) {
            // Table starts are positions in the text, comparable with i because each mark is
            // replaced by exactly one character.
            if (nextTable < text.tables.size() && text.tables[nextTable].start == i) {
                open.push_back({&text.tables[nextTable++]});
                c = u'\n';
            } else if (!open.empty()) {
                OpenTable &top = open.back();
                const std::vector<int> &rows = top.table->cellsPerRow;
                // With rows of 2 and 1 cells, the second mark makes cell 1, a tab; the third
                // reaches 2, moves to the next row and gives a line break.
                if (top.row < rows.size() && ++top.cell >= rows[top.row]) {
                    ++top.row;
                    top.cell = 0;
                }
                c = top.cell == 0 ? u'\n' : u'\t';
            } else {
                c = u'\n';
            }
        }
    }
    return result;
}

} // namespace rtf
