#include "FloatingPlace.h"

#include "PopupToolHelper.h"
#include "XServerConnection.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLatin1String>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The frame the window manager put round the window, as the manager states it on the window
// (_NET_FRAME_EXTENTS; the toolkit's own idea of it may still be the one it read before the
// window was framed); none without a manager, or before it framed the window.
QMargins FrameExtents(const QWidget* window)
{
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb") || !window->windowHandle()
        || !window->windowHandle()->handle())
        return QMargins();
    xcb_connection_t* c = XServerConnection::Get();
    if (!c)
        return QMargins();
    const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t extents = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(atom);
    if (extents == XCB_ATOM_NONE)
        return QMargins();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()), extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    QMargins frame;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        // Left, right, top, bottom.
        const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        frame = QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]), static_cast<int>(value[1]),
                         static_cast<int>(value[3]));
    }
    std::free(reply);
    return frame;
}

} // namespace

QPoint FloatingPlace::At(const QPoint& mouse, const QSize& size, const QMargins& frame,
                         const QVector<QRect>& screens)
{
    if (screens.isEmpty())
        return mouse;
    QRect area = screens.first();
    for (const QRect& screen : screens) {
        if (screen.contains(mouse)) {
            area = screen;
            break;
        }
    }
    // Left and up from the right and lower edges; then a window wider or taller than the screen
    // keeps its top-left corner on the screen's.
    const QRect framed = PopupToolHelper::MovedInside(QRect(mouse, size).marginsAdded(frame), area);
    return framed.topLeft() + QPoint(frame.left(), frame.top());
}

QPoint FloatingPlace::AtMouse(const QSize& size, const QWidget* framedLike)
{
    QVector<QRect> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.append(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            screens.append(screen->availableGeometry());
    return At(QCursor::pos(), size, FrameExtents(framedLike), screens);
}
