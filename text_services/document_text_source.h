#pragma once

#include "text_services/text_source.h"

#include <optional>

namespace platform {
class RichTextBox;
}

namespace text_services {

// The control's plain text read in place, a bounded stretch at a time, with each paragraph or line
// break as "\n" so that offsets agree with the control's Text() and its selection. Hidden text
// reads as characters that no search finds.
class DocumentTextSource : public TextSource
{
public:
    explicit DocumentTextSource(const platform::RichTextBox &box);
    // What stands for a break in the text read whole.
    enum class Breaks {
        AsNewLines,
        // As Qt holds them (QTextDocument::toRawText): a paragraph's separator, a line's, a
        // table's marks. A search for text without "\n" or "\t" finds the same there, and the
        // text needs no pass to turn them into "\n".
        AsHeld
    };
    // For a search that reads on from readFrom to the end (Replace All): when that is most of the
    // document, the whole text is read at once, several times faster than piece by piece, and
    // still no more than twice what the search reads.
    DocumentTextSource(const platform::RichTextBox &box, int readFrom, Breaks breaks);

    QString piece(int position) const override;
    // The whole text as Qt holds it, hidden text masked, when it was read so; else empty.
    QStringView heldText() const;

private:
    const platform::RichTextBox &m_box;
    const bool m_masksHiddenText;
    std::optional<QString> m_wholeText;
    bool m_held = false;
};

} // namespace text_services
