#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

namespace platform {

class RichTextBox;

// A note's text where its mark is, which the text area shows only as the note's number: as the
// tool tip over the mark, and at a click on it, as plain text. And text typed beside a mark is
// the text's own, not part of the mark.
class NoteMarks : public QObject
{
public:
    // Watches the text area's viewport; a child of the text area.
    explicit NoteMarks(RichTextBox &edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The plain text of the note whose mark is at the point of the viewport.
    std::optional<QString> noteAt(const QPoint &point) const;
    bool showNote(const QPoint &point, const QPoint &globalPoint);
    void keepTypingOutOfMark();

    RichTextBox &m_edit;
    const QObject *m_viewport = nullptr;
    QPoint m_pressedAt;
};

} // namespace platform
