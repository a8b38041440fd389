#include "rtf/document_rtf.h"

#include "rtf/reported_work.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_writer.h"

#include <algorithm>
#include <atomic>

namespace rtf {

namespace {

// The share of the time that reading the document takes; making the markup takes the rest. As a
// save of RTF measures them.
constexpr double ReadShare = 1.0 / 3;

} // namespace

QByteArray documentRtf(const QTextDocument &document, const BetweenParts &betweenParts)
{
    if (!betweenParts)
        return writeRtf(richTextOf(document));
    betweenParts(0);
    const RichText rich
        = richTextOf(document, [&](double share) { betweenParts(share * ReadShare); });
    betweenParts(ReadShare);
    std::atomic<qsizetype> made = 0;
    const double toMake = std::max<double>(1, double(rich.text.size()));
    QByteArray bytes = runReported(
        [&] { return writeRtf(rich, &made); },
        [&] {
            betweenParts(ReadShare
                         + (1 - ReadShare) * double(made.load(std::memory_order_relaxed)) / toMake);
        });
    betweenParts(1);
    return bytes;
}

} // namespace rtf
