#pragma once

#include <QTextDocument>

namespace platform {

// The control's document. It shows only the pictures it holds itself (read from a document or
// pasted with their data), never a file or a URL that markup names: Qt's own document would read
// any local path, so pasted markup could fill the memory from /dev/zero, block on a pipe or put
// a private file into the document.
class HeldResourcesDocument : public QTextDocument
{
    Q_OBJECT

public:
    using QTextDocument::QTextDocument;

    // Whether name is a picture the document can show without reading anything from outside.
    bool holdsImage(const QString &name) const;

protected:
    // Serves only pictures embedded in their name (data: URLs), bounded in size.
    QVariant loadResource(int type, const QUrl &name) override;
};

} // namespace platform
