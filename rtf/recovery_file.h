#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>

namespace rtf {

// Where a document that was not saved stood, beside its text, so that it comes back as it was.
struct RecoveryState
{
    // The file the document was opened from or saved to last, empty for none.
    QString fileName;
    // The file type the save dialog proposes (1 is RTF).
    int fileType = 1;
    int selectionStart = 0;
    int selectionLength = 0;
    // The character at the top of the view.
    int topOfView = 0;

    bool operator==(const RecoveryState &) const = default;
};

struct RecoveryCopy
{
    RecoveryState state;
    QByteArray rtf;
};

// Writes the copy so that path holds either the copy before or this one, whole, even across a
// crash or a power cut; only its owner may read it. An existing path that is no regular file is
// refused.
base::Result<void> writeRecoveryFile(const QString &path, const RecoveryCopy &copy);

base::Result<RecoveryCopy> readRecoveryFile(const QString &path);

} // namespace rtf
