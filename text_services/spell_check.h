#pragma once

#include "base/result.h"

#include <QString>

namespace text_services::Module1 {

// The round trip through the word processor registered as "Word.Basic": the text goes in, the
// user corrects it in the word processor's spelling dialog, and the corrected text comes back.
// Fails, with the reason as the word processor or the automation layer put it, when the round
// trip ended before the corrected text was read back. Never raises and shows no message.
base::Result<QString> spellCheckRoundTrip(QString text);

// The round trip for a caller that needs only the text: the corrected text, or an empty text when
// the round trip failed.
QString CheckSpelling(QString text);

} // namespace text_services::Module1
