#include "platform/control/selection_mime_data.h"

namespace platform {

SelectionMimeData::SelectionMimeData(std::unique_ptr<QMimeData> qtFormats,
                                     QTextDocumentFragment selection)
    : m_qtFormats(std::move(qtFormats))
    , m_selection(std::move(selection))
{}

QStringList SelectionMimeData::formats() const
{
    return m_qtFormats->formats();
}

bool SelectionMimeData::hasFormat(const QString &mimeType) const
{
    return m_qtFormats->hasFormat(mimeType);
}

QVariant SelectionMimeData::retrieveData(const QString &mimeType, QMetaType) const
{
    // Qt's text-edit data makes each format only when asked for it.
    return m_qtFormats->data(mimeType);
}

} // namespace platform
