#pragma once

#include "rtf/rich_text.h"

#include <QByteArray>

namespace rtf {

// JSON Lines, one object for each run of uniform formatting, paragraph alignment included:
// {"text":…,"bold":…,"italic":…,"underline":…,"font":…,"size":…,"color":"#rrggbb","strike":…,
//  "vertical":"normal"|"super"|"sub","background":"#rrggbb"|null,"link":"…"|null,"align":…},
// with "image":{"type":"png"|"jpeg","width":…,"height":…} (twips) for a picture.
// The text is as the control's Text shows it; breaks go in the text of the run before them.
QByteArray formattingRunsJson(const RichText &text);

} // namespace rtf
