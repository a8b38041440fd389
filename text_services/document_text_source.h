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
    // For a search that reads on from readFrom to the end (Replace All): when that is most of the
    // document, the whole text is read at once, several times faster than piece by piece, and
    // still no more than twice what the search reads.
    DocumentTextSource(const platform::RichTextBox &box, int readFrom);

    QString piece(int position) const override;

private:
    const platform::RichTextBox &m_box;
    const bool m_masksHiddenText;
    std::optional<QString> m_wholeText;
};

} // namespace text_services
