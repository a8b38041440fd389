#pragma once

#include "rtf/rich_text.h"

#include <QByteArray>

#include <atomic>

namespace rtf {

// Writes rich text as RTF in plain ASCII: every character beyond it as \uN with a '?' for readers
// without Unicode, so the markup reads the same in any code page. Where given, charactersWritten
// counts the characters of text.text written so far, for another thread to follow.
QByteArray writeRtf(const RichText &text, std::atomic<qsizetype> *charactersWritten = nullptr);

} // namespace rtf
