#pragma once

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QTimer;

namespace app {

// form1: the start-up window. It shows the product name and version and hands over to the editor
// window on its first timer tick, on a key press that types a character, or on a click on the
// bare frame, whichever comes first, and then closes for good.
class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(std::function<void()> showEditor, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handOver();
    QLabel *
    addLabel(const char *name, const QString &text, int xTwips, int yTwips, const QFont &font);

    std::function<void()> m_showEditor;
    QFrame *m_frame = nullptr;
    QTimer *m_timer = nullptr;
    bool m_handedOver = false;
};

} // namespace app
