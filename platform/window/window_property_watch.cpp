/*
 * Looks through the application's native X events and runs the callback for a property change on
 * the watched window, passing the event on to Qt either way.
 */
#include "platform/window/window_property_watch.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xproto.h>

namespace platform {

// The window is not owned and is read again at later events, so it must outlive the watch.
WindowPropertyWatch::WindowPropertyWatch(const QWidget *window, std::function<void()> changed)
    : m_window(window)
    , m_changed(std::move(changed))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowPropertyWatch::~WindowPropertyWatch()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowPropertyWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks an event that another client sent.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
    // Unlike winId, internalWinId does not create a native window when there is none; it returns
    // 0.
    if (m_window->internalWinId() != 0 && property->window == m_window->internalWinId())
        m_changed();
    return false;
}

} // namespace platform
