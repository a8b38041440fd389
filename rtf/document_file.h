#pragma once

#include "base/result.h"
#include "rtf/file_identity.h"
#include "rtf/insertion_in_parts.h"
#include "rtf/plain_text.h"
#include "rtf/rich_text.h"

#include <QByteArray>
#include <QString>

#include <variant>

class QTextCursor;
class QTextDocument;

namespace rtf {

// File format codes of the control's LoadFile and SaveFile.
enum class FileFormat { RichText = 0, PlainText = 1 };

// RTF as its file held it: reading it cannot fail, so it is read while it goes into the document.
struct RtfFile
{
    QByteArray bytes;
};

// A file read whole but not yet put into a document, so that a failure leaves the document
// untouched: RTF, or plain text.
using FileContent = std::variant<RtfFile, PlainTextFile>;

// What was read, and the file as it was when read.
struct OpenedFile
{
    FileContent content;
    FileIdentity identity;
};

// Reads the file: as RTF when the format is RichText and the file starts as RTF does, else as
// plain text. Fails when it cannot be read, is no regular file (a pipe or a device is never opened
// so that it could block or never end) or holds binary data. A file that grows meanwhile gives
// the bytes it held when it was opened. A save of the file that was cut off while it wrote the
// file in place is finished first (recoverInterruptedSave).
base::Result<OpenedFile> readDocumentFile(const QString &path, FileFormat format);

// Inserts what a file held at the cursor, in parts with betweenParts called between them. Returns
// whether its text may hold right-to-left characters (mayHoldRightToLeft).
bool insertFileContent(QTextCursor &cursor,
                       const FileContent &content,
                       const BetweenParts &betweenParts = {});

// Writes the document and returns the file as written; on failure an existing file is left as it
// was. An existing target that is no regular file is refused. The new file normally replaces the
// old one in one rename, taking its extended attributes and access control list; a file with other
// hard links, of another owner, in a folder we may not create files in, or with an attribute the
// new file could not take is overwritten in place instead (see writeInPlace), so that it stays the
// same file. The document is read on the calling thread, and the bytes made and written on one
// of their own while the calling thread waits, calling betweenParts every few milliseconds with
// the share done; it must not change the document.
base::Result<FileIdentity> writeDocumentFile(const QTextDocument &document,
                                             const QString &path,
                                             FileFormat format,
                                             const BetweenParts &betweenParts = {});

} // namespace rtf
