#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace rtf {

// Overwrites the file's own bytes, keeping its inode and so its owner, links and permissions, and
// returns its status once written. Before an old byte is touched, a complete copy of the new bytes
// is on disk beside the file (".<name>.ostrel-saving"), or, in a folder we may not create files
// in, in the user's state folder; a save cut off at any point is then finished from that copy at
// the next open of the file or the next start (recoverInterruptedSave, recoverInterruptedSaves),
// so the file is never left part old, part new. A failure that comes back (a full disk, a
// file-size limit) leaves the old bytes. Files larger than maxOldSize are refused.
base::Result<struct stat>
writeInPlace(const QString &path, const QByteArray &bytes, qint64 maxOldSize);

// Finishes a save of the file at path that was cut off while it was overwritten in place, so that
// it holds the whole of the new bytes. Nothing happens when there is none, or when the file it
// was for has been replaced since.
void recoverInterruptedSave(const QString &path);

// Finishes every cut-off save that the user's state folder records, as a program's start does.
void recoverInterruptedSaves();

} // namespace rtf
