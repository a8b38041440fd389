#pragma once

#include <QStringView>

class QTextDocument;

namespace platform {

// The paragraphs that [from, to] touches and whose direction no file set take the direction of
// their first strong character, as part of the edit that changed them: no undo step of their
// own. A paragraph without one keeps the direction it has. Each paragraph is read only up to that
// character, so an edit costs what it touches, whatever the document's length.
void deriveParagraphDirections(QTextDocument &document, int from, int to);
// The same after ranges in [from, to] were replaced with replacement; a paragraph that already
// has the direction of the replacement's first strong character cannot have turned and is not
// read, so replacing thousands of matches reads no more than their formats.
void deriveDirectionsAfterReplacing(QTextDocument &document,
                                    int from,
                                    int to,
                                    QStringView replacement);
// After a load of text that may hold right-to-left characters: every paragraph whose direction
// no file set takes the direction of its first strong character, and a direction the file gave
// that agrees with the paragraph's text is taken as the text's, so that edits take it again.
// Only `\ltrpar` paragraphs are put in as the text's beforehand, which text without right-to-left
// characters cannot belie, so such text needs no pass.
void deriveLoadedParagraphDirections(QTextDocument &document);

// Whether inserting text at position, or removing [from, to), would turn the direction of a
// paragraph that takes it from its text. Qt records typing and the deletion of one character as
// undo steps of their own, which later keys merge into and the direction could not join; the
// control makes such an edit one edit block when this holds.
bool insertionTurnsDirection(const QTextDocument &document, int position, QStringView text);
bool removalTurnsDirection(const QTextDocument &document, int from, int to);

} // namespace platform
