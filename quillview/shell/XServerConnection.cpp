/*
 * Opens one X connection per process, whichever thread asks first, and looks up toolkit windows by
 * X id.
 */
#include "XServerConnection.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <mutex>

xcb_connection_t* XServerConnection::Get()
{
    static xcb_connection_t* connection = nullptr;
    static std::once_flag opened;
    // Runs once: after a failed attempt, later calls return null without trying again.
    std::call_once(opened, [] {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            return;
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        // xcb_connect reports failure through an error state, and even a failed connection must be
        // disconnected.
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return;
        }
        connection = c;
    });
    return connection;
}

QWindow* XServerConnection::OwnWindow(std::uint32_t id)
{
    if (id == XCB_WINDOW_NONE)
        return nullptr;
    // The handle is tested first because winId() would create a missing native window.
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && window->winId() == id)
            return window;
    return nullptr;
}
