#include "CNativeViewSize.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

// Opened on first use and kept for the process; xcb connections serve several threads.
xcb_connection_t* CNativeViewSize::Connection()
{
    static xcb_connection_t* connection = nullptr;
    static std::once_flag opened;
    std::call_once(opened, [] {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            return;
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return;
        }
        connection = c;
    });
    return connection;
}

bool CNativeViewSize::Get(void* view, int& width, int& height)
{
    const std::uintptr_t id = reinterpret_cast<std::uintptr_t>(view);
    if (id == 0 || id > UINT32_MAX)
        return false;
    xcb_connection_t* c = Connection();
    if (!c)
        return false;
    // An error (the window is gone) comes back in the reply, not through a handler.
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(
        c, xcb_get_geometry(c, static_cast<xcb_drawable_t>(id)), &error);
    std::free(error);
    if (!reply)
        return false;
    width = reply->width;
    height = reply->height;
    std::free(reply);
    return true;
}
