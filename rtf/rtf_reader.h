#pragma once

#include "rtf/rich_text.h"

#include <QByteArrayView>

namespace rtf {

// How bytes outside control sequences are read: in the document's code pages (a file), or as
// UTF-8 (markup that arrived as a string, whose characters are Unicode already).
enum class LiteralText { CodePage, Utf8 };

// Whether the bytes start as RTF does; anything else is plain text.
bool isRtf(QByteArrayView data);

// Reads RTF into rich text. Any input reads without failing: what cannot be understood is
// skipped, and a file cut anywhere gives what it holds up to the cut.
RichText readRtf(QByteArrayView data, LiteralText literalText = LiteralText::CodePage);

} // namespace rtf
