/*
 * Flattens a text document into lines of text, so that a test can compare its tables, lists and
 * formatting as a string list. The walk goes block by block in document order. For each block,
 * table and cell lines come first, then the list line, then the lines for its formatted runs.
 */
#include "support/document_structure.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <cmath>

namespace testsupport {

namespace {

QString listStyleName(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDisc:
        return "disc";
    case QTextListFormat::ListCircle:
        return "circle";
    case QTextListFormat::ListSquare:
        return "square";
    case QTextListFormat::ListDecimal:
        return "decimal";
    case QTextListFormat::ListLowerAlpha:
        return "lower-alpha";
    case QTextListFormat::ListUpperAlpha:
        return "upper-alpha";
    case QTextListFormat::ListLowerRoman:
        return "lower-roman";
    case QTextListFormat::ListUpperRoman:
        return "upper-roman";
    // Numbering or bullets outside the named styles still give a line, so the list item is not
    // lost from the result.
    default:
        return "other";
    }
}

// Adds lines for one block's runs. The tests are independent, so a run that is both struck out and
// a link gives two lines, and a run with none of these formats gives none.
void describeFragments(const QTextBlock &block, QStringList &lines)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const QString text = fragment.text();
        if (format.isImageFormat()) {
            const QTextImageFormat image = format.toImageFormat();
            // Image sizes are in pixels, and 15 twips make one pixel at 96 to the inch, so 32 by
            // 24 becomes 480x360. Rounding comes after the multiplication, which keeps fractional
            // pixel sizes exact to a twip.
            lines << QString("image %1x%2")
                         .arg(std::lround(image.width() * 15))
                         .arg(std::lround(image.height() * 15));
            continue;
        }
        if (format.fontStrikeOut())
            lines << "strike: " + text;
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            lines << "super: " + text;
        if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            lines << "sub: " + text;
        if (format.background().style() != Qt::NoBrush)
            lines << QString("background %1: %2").arg(format.background().color().name(), text);
        if (format.isAnchor())
            lines << QString("link %1: %2").arg(format.anchorHref(), text);
    }
}

} // namespace

QStringList documentStructure(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // frameAt gives the innermost frame at this position, so text in a nested table is
        // reported against the inner table. Outside tables the frame is not a table and the cast
        // gives null.
        const auto *table = qobject_cast<const QTextTable *>(document.frameAt(block.position()));
        if (table && table->firstPosition() == block.position())
            lines << QString("table %1x%2").arg(table->rows()).arg(table->columns());
        if (table) {
            const QTextTableCell cell = table->cellAt(block.position());
            // Only the first block of a cell writes the cell line, with that block's text. Further
            // paragraphs in the cell still go through the list and formatting steps below.
            if (cell.firstPosition() == block.position())
                lines << QString("cell %1,%2: %3")
                             .arg(cell.row())
                             .arg(cell.column())
                             .arg(block.text());
        }
        if (const QTextList *list = block.textList()) {
            // Qt counts list indents from 1, so subtracting 1 makes the outermost level 0.
            lines << QString("list %1 %2: %3")
                         .arg(listStyleName(list->format().style()))
                         .arg(list->format().indent() - 1)
                         .arg(block.text());
        }
        describeFragments(block, lines);
    }
    return lines;
}

} // namespace testsupport
