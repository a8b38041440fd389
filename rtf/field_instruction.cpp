/*
 * Splits a field instruction into words and turns a HYPERLINK one into a single target string, and
 * back. Both directions share one form of target: an address, a bookmark after "#", or the two
 * joined. The writer escapes backslashes and quotes, and the word splitter undoes that on reading.
 */
#include "rtf/field_instruction.h"

#include <QStringList>

namespace rtf {

namespace {

// The words of a field instruction; a quoted argument is one word, with \\ and \" inside it
// standing for the character.
QStringList fieldWords(QStringView instruction)
{
    QStringList words;
    qsizetype i = 0;
    const qsizetype size = instruction.size();
    while (i < size) {
        while (i < size && instruction[i].isSpace())
            ++i;
        if (i >= size)
            break;
        QString word;
        if (instruction[i] == u'"') {
            // A quote left open takes the rest of the instruction. An empty pair of quotes still
            // gives a word, so it can fill the place of an option's argument.
            for (++i; i < size && instruction[i] != u'"'; ++i) {
                if (instruction[i] == u'\\' && i + 1 < size)
                    ++i;
                word.append(instruction[i]);
            }
            ++i;
        } else {
            while (i < size && !instruction[i].isSpace())
                word.append(instruction[i++]);
        }
        words.append(word);
    }
    return words;
}

} // namespace

std::optional<QString> hyperlinkTarget(QStringView instruction)
{
    const QStringList words = fieldWords(instruction);
    if (words.isEmpty() || words.first().compare(u"HYPERLINK", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QString address;
    QString mark;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString &word = words[i];
        if (word.size() == 2 && word[0] == u'\\') {
            const QChar option = word[1].toLower();
            // \l names a bookmark; \o, \t and \m take arguments of no use here.
            if (option == u'l' && i + 1 < words.size())
                mark = words[++i];
            else if ((option == u'o' || option == u't') && i + 1 < words.size())
                ++i;
        } else if (address.isEmpty()) {
            address = word;
        }
    }
    // HYPERLINK "a.htm" \l "part" gives a.htm#part.
    if (!mark.isEmpty())
        address += u'#' + mark;
    if (address.isEmpty())
        return std::nullopt;
    return address;
}

QString hyperlinkInstruction(const QString &target)
{
    QString quoted = target;
    // Backslashes go first: the other way round, those put before the quotes would be doubled too.
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    if (quoted.startsWith(u'#'))
        return QStringLiteral("HYPERLINK \\l \"%1\"").arg(quoted.mid(1));
    return QStringLiteral("HYPERLINK \"%1\"").arg(quoted);
}

} // namespace rtf
