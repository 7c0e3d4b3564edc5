#include "WindowPlaceKeeper.h"

#include "XServerConnection.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Where the window stands on the screen and its size, as the server has them; empty where it is
// gone.
QRect ServerGeometry(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry)
        return QRect();
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, geometry->root, 0, 0), nullptr);
    const QRect rect = place ? QRect(place->dst_x, place->dst_y, geometry->width, geometry->height)
                             : QRect();
    std::free(place);
    std::free(geometry);
    return rect;
}

// The configure event a window manager sends a window it moved without the window's knowing,
// sent with no event mask: it goes to the client that made the window, the toolkit's connection,
// which takes the place it carries as the window's.
void SendPlace(xcb_connection_t* c, xcb_window_t window, const QRect& rect)
{
    xcb_configure_notify_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CONFIGURE_NOTIFY;
    event.event = window;
    event.window = window;
    event.above_sibling = XCB_WINDOW_NONE;
    event.x = static_cast<int16_t>(rect.x());
    event.y = static_cast<int16_t>(rect.y());
    event.width = static_cast<uint16_t>(rect.width());
    event.height = static_cast<uint16_t>(rect.height());
    // Checked: a window gone meanwhile is no error.
    std::free(xcb_request_check(c, xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                          reinterpret_cast<const char*>(&event))));
}

} // namespace

void WindowPlaceKeeper::Install()
{
    static QPointer<WindowPlaceKeeper> keeper;
    if (keeper || !qApp || QGuiApplication::platformName() != QLatin1String("xcb")
        || !XServerConnection::Get())
        return;
    keeper = new WindowPlaceKeeper(qApp);
    qApp->installNativeEventFilter(keeper);
}

WindowPlaceKeeper::WindowPlaceKeeper(QObject* parent) : QObject(parent) {}

bool WindowPlaceKeeper::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
        return false;
    const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
    // The window's own notice (not its parent's of a child), for a window of the screen's that a
    // manager places: a menu, pop-up or tool tip (override-redirect) stands where the toolkit put
    // it.
    const QWindow* window = map->event == map->window && !map->override_redirect
        ? XServerConnection::OwnWindow(map->window)
        : nullptr;
    if (window)
        TellPlace(window);
    return false;
}

void WindowPlaceKeeper::TellPlace(const QWindow* window)
{
    xcb_connection_t* c = XServerConnection::Get();
    if (!window || window->parent() || !window->handle() || !c)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Held while the place is read and told: a move the manager makes after the reading tells the
    // toolkit of it after this.
    xcb_grab_server(c);
    const QRect server = ServerGeometry(c, id);
    const QRect held = window->geometry();
    // A size that differs is a change the toolkit asked for and the server has not made yet.
    if (!server.isEmpty() && server.size() == held.size() && server.topLeft() != held.topLeft())
        SendPlace(c, id, server);
    xcb_ungrab_server(c);
    xcb_flush(c);
}
