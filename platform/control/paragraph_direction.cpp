#include "platform/control/paragraph_direction.h"

#include "rtf/rich_text_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

using rtf::derivedDirectionProperty;

// The first-strong rule of the bidirectional algorithm, text inside isolates skipped, as
// QString::isRightToLeft applies it; std::nullopt when there is no strong character. Characters
// come from at(i) for i in [0, length).
template<typename At>
std::optional<Qt::LayoutDirection> firstStrongDirection(qsizetype length, At at)
{
    int isolates = 0;
    for (qsizetype i = 0; i < length; ++i) {
        char32_t c = at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < length && at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), at(++i).unicode());
        switch (QChar::direction(c)) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++isolates;
            break;
        case QChar::DirPDI:
            isolates = std::max(isolates - 1, 0);
            break;
        case QChar::DirL:
            if (isolates == 0)
                return Qt::LeftToRight;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (isolates == 0)
                return Qt::RightToLeft;
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

std::optional<Qt::LayoutDirection> firstStrongDirection(QStringView text)
{
    return firstStrongDirection(text.size(), [&](qsizetype i) { return text[i]; });
}

std::optional<Qt::LayoutDirection>
firstStrongDirection(const QTextDocument &document, int from, int to)
{
    return firstStrongDirection(to - from,
                                [&](qsizetype i) { return document.characterAt(from + int(i)); });
}

int textEnd(const QTextBlock &block)
{
    return block.position() + block.length() - 1;
}

// The direction of a paragraph that takes it from its text; std::nullopt where a file set it.
// A paragraph left to right by its text has no direction at all (the document's is left to
// right), or the one a file's `\ltrpar` gave it, kept so that saving writes it back.
std::optional<Qt::LayoutDirection> derivedDirection(const QTextBlockFormat &format)
{
    switch (format.layoutDirection()) {
    case Qt::LayoutDirectionAuto:
        return Qt::LeftToRight;
    case Qt::RightToLeft:
    case Qt::LeftToRight:
        if (format.boolProperty(derivedDirectionProperty))
            return format.layoutDirection();
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Qt::LayoutDirection> firstStrongDirection(const QTextBlock &block)
{
    return firstStrongDirection(*block.document(), block.position(), textEnd(block));
}

// Whether a paragraph of this format is left unread after an edit: a file set its direction, or
// it has the direction skip holds.
bool unreadAfterEdit(const QTextBlockFormat &format, std::optional<Qt::LayoutDirection> skip)
{
    const std::optional<Qt::LayoutDirection> current = derivedDirection(format);
    return !current || current == skip;
}

// The block's format with the direction its text now gives it; std::nullopt where that is the
// direction it has, or a file set it.
std::optional<QTextBlockFormat> rederivedFormat(const QTextBlock &block)
{
    QTextBlockFormat format = block.blockFormat();
    const std::optional<Qt::LayoutDirection> current = derivedDirection(format);
    if (!current)
        return std::nullopt;
    const std::optional<Qt::LayoutDirection> direction = firstStrongDirection(block);
    if (!direction || direction == current)
        return std::nullopt;
    if (*direction == Qt::RightToLeft) {
        format.setLayoutDirection(Qt::RightToLeft);
        format.setProperty(derivedDirectionProperty, true);
    } else {
        format.clearProperty(QTextFormat::LayoutDirection);
        format.clearProperty(derivedDirectionProperty);
    }
    return format;
}

// A loaded paragraph's format: a direction the file gave that agrees with the text is taken as
// the text's, so that edits take it again; one that disagrees stays. std::nullopt where the format
// stays as it is.
std::optional<QTextBlockFormat> loadedFormat(const QTextBlock &block)
{
    QTextBlockFormat format = block.blockFormat();
    switch (format.layoutDirection()) {
    case Qt::LayoutDirectionAuto:
        return rederivedFormat(block);
    case Qt::LeftToRight:
        // Put in as the text's: only a paragraph that starts right to left keeps it as the file's.
        if (firstStrongDirection(block) != Qt::RightToLeft)
            return std::nullopt;
        format.clearProperty(derivedDirectionProperty);
        return format;
    case Qt::RightToLeft:
        if (firstStrongDirection(block) != Qt::RightToLeft)
            return std::nullopt;
        format.setProperty(derivedDirectionProperty, true);
        return format;
    }
    return std::nullopt;
}

// Whether a loaded paragraph of this format is left unread: it has a direction no file gave, which
// a load does not set.
bool unreadAtLoad(const QTextBlockFormat &format)
{
    return format.layoutDirection() != Qt::LayoutDirectionAuto
           && format.boolProperty(derivedDirectionProperty)
                  == (format.layoutDirection() == Qt::RightToLeft);
}

// The paragraphs that [from, to] touches take the format newFormat gives them, as part of the
// edit that changed them: no undo step of their own. Paragraphs whose format unread holds are
// not read.
template<typename Unread, typename NewFormat>
void derive(QTextDocument &document, int from, int to, Unread unread, NewFormat newFormat)
{
    QTextCursor cursor(&document);
    bool joined = false;
    // A block's position is a search of the block map: asked only of the blocks that are read,
    // and the loop ends at a block found once. Paragraphs share a few formats: one known to be
    // left unread is not looked at again.
    const QTextBlock last = document.findBlock(to);
    int unreadFormat = -1;
    for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
        const int formatIndex = block.blockFormatIndex();
        if (formatIndex != unreadFormat) {
            if (unread(block.blockFormat())) {
                unreadFormat = formatIndex;
            } else if (const std::optional<QTextBlockFormat> format = newFormat(block)) {
                if (!joined) {
                    // Into the edit's own undo step, so undoing the edit restores the direction
                    // too.
                    cursor.joinPreviousEditBlock();
                    joined = true;
                }
                cursor.setPosition(block.position());
                cursor.setBlockFormat(*format);
            }
        }
        if (block == last)
            break;
    }
    if (joined)
        cursor.endEditBlock();
}

// Paragraphs of the direction skip holds are not read: the edit cannot have turned them.
void deriveAfterEdit(QTextDocument &document,
                     int from,
                     int to,
                     std::optional<Qt::LayoutDirection> skip)
{
    derive(
        document,
        from,
        to,
        [&](const QTextBlockFormat &format) { return unreadAfterEdit(format, skip); },
        rederivedFormat);
}

} // namespace

void deriveParagraphDirections(QTextDocument &document, int from, int to)
{
    deriveAfterEdit(document, from, to, std::nullopt);
}

void deriveDirectionsAfterReplacing(QTextDocument &document,
                                    int from,
                                    int to,
                                    QStringView replacement)
{
    // A paragraph whose first strong character was replaced starts with the replacement's.
    deriveAfterEdit(document, from, to, firstStrongDirection(replacement));
}

void deriveLoadedParagraphDirections(QTextDocument &document)
{
    derive(document, 0, document.characterCount(), unreadAtLoad, loadedFormat);
}

bool insertionTurnsDirection(const QTextDocument &document, int position, QStringView text)
{
    const QTextBlock block = document.findBlock(position);
    const std::optional<Qt::LayoutDirection> current = derivedDirection(block.blockFormat());
    if (!current || firstStrongDirection(document, block.position(), position))
        return false;
    const std::optional<Qt::LayoutDirection> inserted = firstStrongDirection(text);
    return inserted && inserted != current;
}

bool removalTurnsDirection(const QTextDocument &document, int from, int to)
{
    const QTextBlock block = document.findBlock(from);
    const std::optional<Qt::LayoutDirection> current = derivedDirection(block.blockFormat());
    if (!current)
        return false;
    // Paragraphs joined: the paragraph's format may meet another's text.
    if (to > textEnd(block))
        return true;
    if (firstStrongDirection(document, block.position(), from)
        || !firstStrongDirection(document, from, to))
        return false;
    const std::optional<Qt::LayoutDirection> next
        = firstStrongDirection(document, to, textEnd(block));
    return next && next != current;
}

} // namespace platform
