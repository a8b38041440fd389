/*
 * Shows work under way as a labelled percentage at the foot of a remembered area. The report that
 * finds the bar hidden places and raises it; later ones change only its text and value.
 */
#include "editor/progress_line.h"

#include "platform/control/long_work.h"

namespace editor {

namespace {

QString doing(platform::Work work)
{
    switch (work) {
    case platform::Work::Loading:
        return QStringLiteral("Loading");
    case platform::Work::Pasting:
        return QStringLiteral("Pasting");
    case platform::Work::Replacing:
        return QStringLiteral("Replacing");
    case platform::Work::Saving:
        return QStringLiteral("Saving");
    case platform::Work::CheckingSpelling:
        return QStringLiteral("Checking spelling");
    }
    return {};
}

} // namespace

ProgressLine::ProgressLine(QWidget *parent)
    : QProgressBar(parent)
{
    setObjectName("progressLine");
    setRange(0, 100);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void ProgressLine::showProgress(platform::Work work, int percent)
{
    // %p becomes the percentage and the last % stays: Saving at 7 reads "Saving… 7 %".
    setFormat(doing(work) + QStringLiteral("… %p %"));
    setValue(percent);
    // text() is built from the format and the value, so both are set first.
    setAccessibleName(text());
    if (!isVisible()) {
        placeOver(m_area);
        show();
        raise();
    }
}

void ProgressLine::placeOver(const QRect &area)
{
    m_area = area;
    const int height = std::min(sizeHint().height(), area.height());
    setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
}

} // namespace editor
