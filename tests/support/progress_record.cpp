/*
 * Watches the paint events of two widgets through a filter that lets them all pass, and turns the
 * progress line's text into numbers for a test to judge afterwards. A separate guard zeroes
 * LongWork's delays while it lives, then sets LongWork's own constants rather than the values it
 * found.
 */
#include "support/progress_record.h"

#include "platform/control/long_work.h"

#include <QEvent>
#include <QProgressBar>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace testsupport {

ProgressRecord::ProgressRecord(QWidget &textArea, QProgressBar &line, const QString &doing)
    : m_line(line)
    , m_doing(doing)
{
    textArea.installEventFilter(this);
    line.installEventFilter(this);
}

bool ProgressRecord::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return false;
    // Emptied before it is called, so a paint that the callback itself causes cannot run it again.
    if (atFirstPaint)
        std::exchange(atFirstPaint, {})();
    if (watched != &m_line) {
        textAreaPaintsWithProgress += m_line.isVisible() ? 1 : 0;
        return false;
    }
    const QRegularExpression form("^" + m_doing + QStringLiteral("… (\\d+) %$"));
    const QRegularExpressionMatch match = form.match(m_line.text());
    wellFormed = wellFormed && match.hasMatch();
    // Text without the form captures nothing and counts as 0, so each paint of the line adds one
    // entry.
    percents.push_back(match.captured(1).toInt());
    return false;
}

bool ProgressRecord::showedRisingShare() const
{
    // Equal neighbours pass: 10 40 40 80 is accepted, but 10 40 50 is not, as the last must exceed
    // 50.
    return wellFormed && percents.size() >= 3 && std::is_sorted(percents.begin(), percents.end())
           && percents.front() < 50 && percents.back() > 50
           && textAreaPaintsWithProgress >= int(percents.size());
}

QString ProgressRecord::shown() const
{
    QStringList shown;
    for (const int percent : percents)
        shown << QString::number(percent);
    return QString("%1 (%2 paints of the text area)")
        .arg(shown.join(' '))
        .arg(textAreaPaintsWithProgress);
}

NoLongWorkDelays::NoLongWorkDelays()
{
    platform::LongWork::setDelays(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
}

NoLongWorkDelays::~NoLongWorkDelays()
{
    platform::LongWork::setDelays(platform::LongWork::ShowAfter, platform::LongWork::PaintEvery);
}

} // namespace testsupport
