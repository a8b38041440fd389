#pragma once

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <optional>

namespace platform {

// What a copy, a drag or the X selection of the control's selection offers: Qt's own formats for
// other programs, and, for a paste or drop into the editor, the selection itself, which keeps what
// markup cannot say (the name a document gives a font that is shown in another face).
//
// The selected text is copied only when it is first asked for: under X every change of the
// selection offers it to other programs, which rarely read it, and a copy of a whole large
// document took longer than the command that selected it. Until then the data stands for the range
// selected, as its edits move it; a copy to the clipboard or a drop takes the text at once.
class SelectionMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit SelectionMimeData(const QTextCursor &selection);

    // The selected text and its formats, copied now if not yet; empty once the range was deleted.
    const QTextDocumentFragment &selection() const;
    // Copies the text now, so that later edits no longer reach what the data holds.
    void keepAsItIsNow() const { selection(); }

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    bool rangeHoldsText() const;
    bool holdsText() const;

    mutable QTextCursor m_range;
    mutable std::optional<QTextDocumentFragment> m_copy;
};

} // namespace platform
