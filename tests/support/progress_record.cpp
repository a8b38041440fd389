#include "support/progress_record.h"

#include <QEvent>
#include <QProgressBar>
#include <QRegularExpression>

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
    if (atFirstPaint)
        std::exchange(atFirstPaint, {})();
    if (watched != &m_line) {
        textAreaPaintsWithProgress += m_line.isVisible() ? 1 : 0;
        return false;
    }
    const QRegularExpression form("^" + m_doing + QStringLiteral("… (\\d+) %$"));
    const QRegularExpressionMatch match = form.match(m_line.text());
    wellFormed = wellFormed && match.hasMatch();
    percents.push_back(match.captured(1).toInt());
    return false;
}

} // namespace testsupport
