#pragma once

#include "rtf/rich_text.h"

#include <QByteArray>

namespace rtf {

// Writes rich text as RTF in plain ASCII: every character beyond it as \uN with a '?' for readers
// without Unicode, so the markup reads the same in any code page.
QByteArray writeRtf(const RichText &text);

} // namespace rtf
