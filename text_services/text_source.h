#pragma once

#include <QString>

namespace text_services {

// Read access to a document's plain text for the search, counted as the selection counts it, so
// that the document need not be copied whole to be searched.
class TextSource
{
public:
    virtual ~TextSource() = default;

    // Characters from position on: at least one unless position is the end of the text, and as
    // many more as the source finds convenient (a paragraph, say). Empty at the end.
    virtual QString piece(int position) const = 0;
};

} // namespace text_services
