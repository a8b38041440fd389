#pragma once

#include <QString>

namespace text_services::Module1 {

// The round trip through the word processor registered as "Word.Basic": the text goes in, the
// user corrects it in the word processor's spelling dialog, and the corrected text comes back.
// Returns an empty text when the round trip failed before the corrected text was read back. Never
// raises and shows no message.
QString CheckSpelling(QString text);

// Why the last CheckSpelling failed, as the word processor or the automation layer put it; empty
// when it ran to its end.
QString LastSpellingError();

} // namespace text_services::Module1
