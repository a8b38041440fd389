#include "rtf/document_text.h"

#include "rtf/rich_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace rtf {

namespace {

// What stands for the separator at position, the last of its block.
QChar separatorText(const QTextDocument &document, int position)
{
    if (document.characterAt(position) != QChar(cellStartMark))
        return u'\n';
    QTextCursor cell(const_cast<QTextDocument *>(&document));
    cell.setPosition(position + 1);
    const QTextTable *table = cell.currentTable();
    return table && table->cellAt(position + 1).column() > 0 ? u'\t' : u'\n';
}

// Without frames (tables) every break stands for "\n", so the characters can be copied fragment by
// fragment: half the cost of going paragraph by paragraph, each of which Qt looks up anew.
bool holdsFrames(const QTextDocument &document)
{
    return !document.rootFrame()->childFrames().isEmpty();
}

QString withLineEnds(QString text)
{
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

} // namespace

QString documentText(const QTextDocument &document)
{
    // Qt copies its whole text without looking any fragment up: three times faster again.
    if (!holdsFrames(document))
        return withLineEnds(document.toRawText());
    return documentText(document, 0, document.characterCount() - 1);
}

QString documentText(const QTextDocument &document, int start, int end)
{
    QString text;
    end = std::min(end, document.characterCount() - 1);
    if (start >= end)
        return text;
    if (!holdsFrames(document)) {
        QTextCursor range(const_cast<QTextDocument *>(&document));
        range.setPosition(start);
        range.setPosition(end, QTextCursor::KeepAnchor);
        return withLineEnds(range.selectedText());
    }
    text.reserve(end - start);
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const int blockStart = block.position();
        const int separator = blockStart + block.length() - 1;
        const QString content = block.text();
        const int from = std::max(start, blockStart);
        const int to = std::min(end, separator);
        if (to > from)
            text.append(QStringView(content).sliced(from - blockStart, to - from));
        if (separator < end)
            text.append(separatorText(document, separator));
    }
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

} // namespace rtf
