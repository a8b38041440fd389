#pragma once

#include <QChar>
#include <QString>

class QTextDocument;

namespace platform {

// What a reading of the text for the user's eyes (a search, a spelling check) takes for a hidden
// character: a noncharacter, which no find text or word holds, so that nothing found takes in
// text the user cannot see and nothing changed touches it.
inline constexpr QChar HiddenCharacter(0xFFFF);

// Formats stay in the document's collection after their text goes, so this may answer yes for a
// document without hidden text left; never no for one with it.
bool mayHoldHiddenText(const QTextDocument &document);

// Puts HiddenCharacter over each hidden character of text, which holds the document's characters
// from start on.
void maskHiddenText(const QTextDocument &document, int start, QString &text);

} // namespace platform
