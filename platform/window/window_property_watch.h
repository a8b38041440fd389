#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>

class QWidget;

namespace platform {

// Calls back when the X server reports a changed property of a top-level window. A window manager
// sets the frame it draws around a window as such a property (_NET_FRAME_EXTENTS), often after it
// has resized the window, and Qt raises no event for it. The callback runs before Qt has read the
// event, so it should queue its work.
class WindowPropertyWatch : public QAbstractNativeEventFilter
{
public:
    WindowPropertyWatch(const QWidget *window, std::function<void()> changed);
    ~WindowPropertyWatch() override;
    WindowPropertyWatch(const WindowPropertyWatch &) = delete;
    WindowPropertyWatch &operator=(const WindowPropertyWatch &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    const QWidget *m_window = nullptr;
    std::function<void()> m_changed;
};

} // namespace platform
