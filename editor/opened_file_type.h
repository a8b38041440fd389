#pragma once

#include <QString>

namespace editor {

// The save dialog's file type for a file opened without the dialog (given to the program or
// dropped): RTF for a name ending in .rtf or content that starts as RTF, TXT for a .txt name,
// else All files; so that the next Save As writes the file in the kind it was.
int fileTypeOfOpenedFile(const QString &path);

} // namespace editor
