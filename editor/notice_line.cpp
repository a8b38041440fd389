/*
 * Shows a passing message over the foot of a remembered area, which placeOver must supply before
 * the first message. Showing one restarts a single-shot timer, and its timeout or a mouse press
 * hides the label.
 */
#include "editor/notice_line.h"

#include <QTimer>

namespace editor {

namespace {

// Long enough to read two lines twice over.
constexpr int ShownMilliseconds = 12000;

} // namespace

NoticeLine::NoticeLine(QWidget *parent)
    : QLabel(parent)
    , m_hideTimer(new QTimer(this))
{
    setObjectName("noticeLine");
    // The text names files, which may hold anything.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setFrameShape(QFrame::StyledPanel);
    setMargin(4);
    setCursor(Qt::PointingHandCursor);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(ShownMilliseconds);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void NoticeLine::showNotice(const QString &text)
{
    setText(text);
    // New text may wrap to another number of lines, so the height is worked out again.
    placeOver(m_area);
    show();
    raise();
    m_hideTimer->start();
}

void NoticeLine::placeOver(const QRect &area)
{
    m_area = area;
    const int height = std::min(heightForWidth(area.width()), area.height());
    // QRect's bottom() is the last row inside: in rows 0 to 299, a height of 40 starts at 299 + 1
    // - 40 = 260.
    setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
}

void NoticeLine::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    hide();
}

} // namespace editor
