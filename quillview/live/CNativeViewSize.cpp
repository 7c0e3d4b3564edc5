#include "CNativeViewSize.h"

#include "shell/XServerConnection.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

bool CNativeViewSize::Get(void* view, int& width, int& height)
{
    const std::uintptr_t id = reinterpret_cast<std::uintptr_t>(view);
    if (id == 0 || id > UINT32_MAX)
        return false;
    xcb_connection_t* c = XServerConnection::Get();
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
