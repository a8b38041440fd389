#pragma once

#include <QEvent>
#include <QObject>

namespace bench {

// Notes each paint of the widget it filters events of, until painted is reset.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace bench
