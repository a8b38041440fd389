// Files dropped from a file manager are handed on to be opened; anything else drops as text.
#include "platform/control/rich_text_box.h"

#include "platform/control/selection_mime_data.h"
#include "rtf/file_name.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace platform {

namespace {

// A file manager writes each byte of a name as it is (%E9 for a Latin-1 é), and toLocalFile()
// reads them as UTF-8, losing a name that is no UTF-8.
QString localFile(const QUrl &url)
{
    const QString name = rtf::decodeFileName(
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    return rtf::qtSpellsFileName(name) || !url.host().isEmpty() ? url.toLocalFile() : name;
}

// The local paths of a drop that holds only local files; empty for anything else, a web link
// among them included, which then drops as its text.
QStringList droppedFiles(const QMimeData *mimeData)
{
    QStringList paths;
    if (!mimeData || !mimeData->hasUrls())
        return paths;
    for (const QUrl &url : mimeData->urls()) {
        if (!url.isLocalFile())
            return {};
        paths.append(localFile(url));
    }
    return paths;
}

} // namespace

void RichTextBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (droppedFiles(event->mimeData()).isEmpty()) {
        QTextEdit::dragEnterEvent(event);
        return;
    }
    event->acceptProposedAction();
}

void RichTextBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (droppedFiles(event->mimeData()).isEmpty()) {
        QTextEdit::dragMoveEvent(event);
        return;
    }
    // No caret follows the pointer: the file replaces the document rather than landing there.
    event->acceptProposedAction();
}

void RichTextBox::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedFiles(event->mimeData());
    if (paths.isEmpty()) {
        // A move within the text deletes the selection before it inserts what was dragged.
        if (const auto *own = qobject_cast<const SelectionMimeData *>(event->mimeData()))
            own->keepAsItIsNow();
        QTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    Q_EMIT FilesDropped(paths);
}

} // namespace platform
