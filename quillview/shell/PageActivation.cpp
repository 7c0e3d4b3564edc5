#include "PageActivation.h"

#include "XServerConnection.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_window_t WindowProperty(xcb_connection_t* c, xcb_window_t window, const char* name)
{
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_window_t value = XCB_WINDOW_NONE;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        if (reply && xcb_get_property_value_length(reply) >= 4)
            value = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
        std::free(reply);
    }
    std::free(atom);
    return value;
}

} // namespace

bool PageActivation::AnotherProgramHasKeyboard()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    xcb_connection_t* c = XServerConnection::Get();
    if (!c)
        return false;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    std::free(reply);
    if (focus == XCB_WINDOW_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT
        || XServerConnection::OwnWindow(focus))
        return false;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem;
         xcb_screen_next(&it))
        if (focus == it.data->root
            || focus == WindowProperty(c, it.data->root, "_NET_SUPPORTING_WM_CHECK"))
            return false;
    return true;
}

void PageActivation::Activate(QWidget* page)
{
    // The toolkit's active window may be a box gone a moment ago, or a window that the user
    // left for another program a moment ago (the toolkit hears of it later): the X server says
    // where the keyboard is.
    if (QApplication::activeWindow() == page->window() || AnotherProgramHasKeyboard())
        return;
    page->activateWindow();
}
