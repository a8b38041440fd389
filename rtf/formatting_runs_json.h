#pragma once

#include "rtf/rich_text.h"

#include <QByteArray>

namespace rtf {

// JSON Lines, one object for each run of uniform formatting, paragraph alignment included:
// {"text":…,"bold":…,"italic":…,"underline":…,"font":…,"size":…,"color":"#rrggbb","align":…}
// Paragraph and line breaks are "\n" in the text of the run before them.
QByteArray formattingRunsJson(const RichText &text);

} // namespace rtf
