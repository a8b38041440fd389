#pragma once

#include <QProgressBar>

namespace platform {
enum class Work;
}

namespace editor {

// A bar at the foot of the text area that shows long work's share done ("Loading… 42 %") while
// it runs, and only then; it asks nothing and takes no focus. Its object name is "progressLine",
// and its accessible name is the text it shows.
class ProgressLine : public QProgressBar
{
    Q_OBJECT

public:
    explicit ProgressLine(QWidget *parent);

    void showProgress(platform::Work work, int percent);
    // Places the line along the bottom edge of area, in the parent's coordinates.
    void placeOver(const QRect &area);

private:
    QRect m_area;
};

} // namespace editor
