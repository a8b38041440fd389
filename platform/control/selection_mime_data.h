#pragma once

#include <QMimeData>
#include <QTextDocumentFragment>

#include <memory>

namespace platform {

// What a copy or a drag of the control's selection offers: Qt's own formats for other programs,
// and, for a paste or drop into the editor, the selection itself, which keeps what markup cannot
// say (the name a document gives a font that is shown in another face).
class SelectionMimeData : public QMimeData
{
    Q_OBJECT

public:
    SelectionMimeData(std::unique_ptr<QMimeData> qtFormats, QTextDocumentFragment selection);

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

    const QTextDocumentFragment &selection() const { return m_selection; }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    std::unique_ptr<QMimeData> m_qtFormats;
    QTextDocumentFragment m_selection;
};

} // namespace platform
