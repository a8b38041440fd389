#include "app/first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace app {

namespace {

class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget &widget, std::function<void()> work)
        : QObject(&widget)
        , m_work(std::move(work))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_work) {
            // Not inside the paint: the work may take a while. Nor in the widget's name: the work
            // runs the event loop, where the widget may go, as the splash does at its hand-over.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), std::exchange(m_work, {}), Qt::QueuedConnection);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_work;
};

} // namespace

void afterFirstPaint(QWidget &widget, std::function<void()> work)
{
    new FirstPaintWatch(widget, std::move(work));
}

} // namespace app
