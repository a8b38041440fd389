#pragma once

#include <QLabel>

class QTimer;

namespace editor {

// A line of news at the foot of the text area that asks nothing and takes no focus, for what the
// user should learn without being stopped: it stands over the text for a while, or until clicked.
class NoticeLine : public QLabel
{
    Q_OBJECT

public:
    explicit NoticeLine(QWidget *parent);

    void showNotice(const QString &text);
    // Places the line along the bottom edge of area, in the parent's coordinates.
    void placeOver(const QRect &area);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QTimer *m_hideTimer = nullptr;
    QRect m_area;
};

} // namespace editor
