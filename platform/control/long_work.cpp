#include "platform/control/long_work.h"

#include "platform/control/rich_text_box.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

std::chrono::milliseconds shownAfter = LongWork::ShowAfter;
std::chrono::milliseconds paintedEvery = LongWork::PaintEvery;

} // namespace

std::chrono::milliseconds LongWork::showAfter()
{
    return shownAfter;
}

std::chrono::milliseconds LongWork::paintEvery()
{
    return paintedEvery;
}

void LongWork::setDelays(std::chrono::milliseconds showAfter, std::chrono::milliseconds paintEvery)
{
    shownAfter = showAfter;
    paintedEvery = paintEvery;
}

LongWork::LongWork(RichTextBox &box, Work work, TextArea textArea)
    : m_box(box)
    , m_work(work)
{
    m_clock.start();
    // Taken now, before the work changes what the text area would draw.
    if (textArea == TextArea::Frozen && box.isVisible())
        freezeTextArea();
}

LongWork::~LongWork()
{
    delete m_frozen;
    if (m_reported)
        Q_EMIT m_box.workEnded();
}

// A picture of the text area over it, opaque, so that painting the window never draws the
// document underneath.
void LongWork::freezeTextArea()
{
    QWidget *viewport = m_box.viewport();
    m_frozen = new QLabel(&m_box);
    m_frozen->setPixmap(viewport->grab());
    m_frozen->setAttribute(Qt::WA_OpaquePaintEvent);
    m_frozen->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_frozen->setGeometry(viewport->geometry());
    m_frozen->show();
}

bool LongWork::due() const
{
    // The first paint at once: a load shows its first screen as soon as it is built.
    return m_box.isVisible()
           && (m_lastPaintMs < 0 || m_clock.elapsed() - m_lastPaintMs >= paintEvery().count());
}

void LongWork::progress(double share)
{
    if (!due())
        return;
    const qint64 now = m_clock.elapsed();
    if (now >= showAfter().count()) {
        m_reported = true;
        Q_EMIT m_box.workProgress(m_work, int(std::floor(std::clamp(share, 0.0, 1.0) * 100)));
    }
    // The whole window, so that what another window uncovered is drawn again as well. Qt's
    // repaint of a window leaves out the opaque text area, which it takes to be drawn already.
    m_box.window()->repaint();
    m_box.viewport()->repaint();
    m_lastPaintMs = m_clock.elapsed();
}

void LongWork::progressInEdit(QTextCursor &cursor, double share)
{
    if (!due())
        return;
    cursor.endEditBlock();
    const auto rejoin = qScopeGuard([&] { cursor.joinPreviousEditBlock(); });
    progress(share);
}

} // namespace platform
