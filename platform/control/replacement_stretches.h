#pragma once

#include <QList>
#include <QTextCharFormat>

#include <optional>
#include <span>
#include <vector>

class QTextDocument;

namespace platform {

// Consecutive ranges of a Replace All replaced as one edit.
struct ReplacementStretch
{
    size_t first = 0;
    size_t last = 0;
    // The document's format index of the replacement: that of the stretch's last character, as
    // assigning SelText gives it. -1 for a range that crosses a paragraph's end, whose format Qt
    // then finds itself.
    int formatIndex = -1;
    // Another stretch of its paragraph comes before it.
    bool followsInParagraph = false;
};

// Ranges in a stretch of one paragraph in one character format make one stretch: its text rebuilt
// makes the same document with one edit instead of one per range, so a long paragraph no longer
// costs two piece-table edits per match. (Across paragraphs the removed separators cost as much
// as the edits saved.) Read before any edit, every range at its first offsets, each paragraph's
// fragments once, by their format indices: comparing and copying the formats themselves cost a
// tenth of a Replace All.
std::vector<ReplacementStretch>
replacementStretches(const QTextDocument &document, std::span<const int> starts, int length);

// The document's character formats by index, as QTextCursor::insertText takes them: without the
// object type a picture's character holds, made once each, so that inserting one costs no copy of
// its properties.
class InsertedFormats
{
public:
    explicit InsertedFormats(const QTextDocument &document);
    const QTextCharFormat &format(int index);

private:
    const QList<QTextFormat> m_formats;
    std::vector<std::optional<QTextCharFormat>> m_inserted;
};

} // namespace platform
