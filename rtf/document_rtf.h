#pragma once

#include "rtf/insertion_in_parts.h"

#include <QByteArray>

class QTextDocument;

namespace rtf {

// The document as RTF, as Save As writes it. With betweenParts, the document is read on the
// calling thread, reporting between paragraphs, and the markup made on a thread of its own while
// the calling thread reports every few milliseconds, with the share done; betweenParts must not
// change the document.
QByteArray documentRtf(const QTextDocument &document, const BetweenParts &betweenParts = {});

} // namespace rtf
