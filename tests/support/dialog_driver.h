#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

// Answers the next modal dialog of type Dialog once it is on the screen: call it before the code
// that runs the dialog's event loop. Gives up after about ten seconds.
template<typename Dialog>
void whenShown(std::function<void(Dialog &)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, attempts = 1000]() mutable {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<Dialog *>(widget);
            if (dialog && dialog->isVisible()) {
                timer->stop();
                timer->deleteLater();
                answer(*dialog);
                return;
            }
        }
        if (--attempts == 0) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace testsupport
