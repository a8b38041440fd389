#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QRandomGenerator;

namespace platform {
class RichTextBox;
}

namespace testsupport {

struct ReferenceQuery
{
    QString findText;
    bool wholeWord = false;
    bool matchCase = false;
};

// The search operations written out literally: every offset tried in turn, and Replace All as
// Replace pass after pass over the control's public members, each pass reading them afresh.
// Slow and plain, the oracle for the real ones.

std::optional<int> referenceFind(const QString &text, int from, const ReferenceQuery &query);
bool referenceIsMatch(const QString &text, int start, int length, const ReferenceQuery &query);

// Each returns whether it selected a match (false: it would show its "not found" message).
bool referenceFindNext(platform::RichTextBox &box, const ReferenceQuery &query);
bool referenceReplaceNext(platform::RichTextBox &box,
                          const ReferenceQuery &query,
                          const QString &replacement);
void referenceReplaceAll(platform::RichTextBox &box,
                         const ReferenceQuery &query,
                         const QString &replacement);

// Pieces of text that matter to searching: letters in two cases in and out of the first plane, a
// letter without case, a combining mark, an emoji, and the separators that matter for whole word.
const QStringList &searchAlphabet();

// Up to maxPieces pieces drawn from the alphabet, for differential tests. Texts cut from them at
// piece boundaries never split a character.
QStringList randomPieces(QRandomGenerator &random, const QStringList &alphabet, int maxPieces);

} // namespace testsupport
