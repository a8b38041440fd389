#pragma once

#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class QTextDocument;

namespace platform {

struct StagedRichText
{
    std::unique_ptr<QTextDocument> document;
    // About the share of a paste of it that making it took.
    double shareOfPaste = 0;
};

// The document that a paste of the rich text source holds would insert: the selection copied in
// this editor, else the markup of rich text on the clipboard, as Qt's own paste takes it; none
// when the source holds no rich text. Qt's parse of long markup takes seconds (3.5 s for 10 MiB)
// and says nothing of how far it is, so it runs on a thread of its own into a document of its
// own, while the calling thread calls report every few milliseconds with an estimate of the share
// of the paste done, below the share the staging gives. A selection copied in this editor is
// copied here, unreported. The document resources answers what markup asks for (a style sheet, a
// background picture) on the calling thread, from report, as it would answer Qt's parse there.
std::optional<StagedRichText> stagedRichText(const QMimeData &source,
                                             const QTextDocument &resources,
                                             const std::function<void(double share)> &report);

} // namespace platform
