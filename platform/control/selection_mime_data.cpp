#include "platform/control/selection_mime_data.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextDocumentWriter>

namespace platform {

namespace {

const QString plainTextFormat = QStringLiteral("text/plain");
const QString htmlFormat = QStringLiteral("text/html");
const QString openDocumentFormat = QStringLiteral("application/vnd.oasis.opendocument.text");

// The formats of Qt's text-edit data (QTextEditMimeData in Qt 6.4), in its order.
const QStringList &offeredFormats()
{
    static const QStringList formats = [] {
        QStringList list{plainTextFormat, htmlFormat};
        if (QTextDocumentWriter::supportedDocumentFormats().contains("ODF"))
            list.append(openDocumentFormat);
        return list;
    }();
    return formats;
}

QVariant asRequested(const QString &text, QMetaType type)
{
    if (type.id() == QMetaType::QString)
        return text;
    return text.toUtf8();
}

} // namespace

SelectionMimeData::SelectionMimeData(const QTextCursor &selection)
    : m_range(selection)
{
    // A copy to the clipboard must keep what was copied whatever is edited after it.
    QClipboard *clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this, [this, clipboard] {
        if (clipboard->mimeData(QClipboard::Clipboard) == this)
            keepAsItIsNow();
    });
}

const QTextDocumentFragment &SelectionMimeData::selection() const
{
    if (!m_copy) {
        m_copy = rangeHoldsText() ? QTextDocumentFragment(m_range) : QTextDocumentFragment();
        m_range = QTextCursor();
    }
    return *m_copy;
}

// A cursor outlives its document, which then leaves it null.
bool SelectionMimeData::rangeHoldsText() const
{
    return !m_range.isNull() && m_range.hasSelection();
}

bool SelectionMimeData::holdsText() const
{
    return m_copy ? !m_copy->isEmpty() : rangeHoldsText();
}

QStringList SelectionMimeData::formats() const
{
    return holdsText() ? offeredFormats() : QStringList();
}

bool SelectionMimeData::hasFormat(const QString &mimeType) const
{
    return holdsText() && offeredFormats().contains(mimeType);
}

// Each format is made from the selection as QTextEditMimeData in Qt 6.4 makes it.
QVariant SelectionMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (!hasFormat(mimeType))
        return {};
    const QTextDocumentFragment &fragment = selection();
    if (mimeType == plainTextFormat)
        return asRequested(fragment.toPlainText(), type);
    if (mimeType == htmlFormat)
        return asRequested(fragment.toHtml(), type);
    QBuffer buffer;
    QTextDocumentWriter(&buffer, "ODF").write(fragment);
    return buffer.data();
}

} // namespace platform
