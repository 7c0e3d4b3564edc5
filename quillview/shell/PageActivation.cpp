#include "PageActivation.h"

#include "AwayBoxWatch.h"
#include "XServerConnection.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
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

xcb_window_t InputFocus(xcb_connection_t* c)
{
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    std::free(reply);
    return focus;
}

xcb_connection_t* Connection()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") ? XServerConnection::Get()
                                                                    : nullptr;
}

const char kWatchName[] = "otherProgramsKeyboardWatch";

} // namespace

std::uint32_t PageActivation::OtherProgramsFocus()
{
    xcb_connection_t* c = Connection();
    if (!c)
        return XCB_WINDOW_NONE;
    const xcb_window_t focus = InputFocus(c);
    if (focus == XCB_WINDOW_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT
        || XServerConnection::OwnWindow(focus))
        return XCB_WINDOW_NONE;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem;
         xcb_screen_next(&it))
        if (focus == it.data->root
            || focus == WindowProperty(c, it.data->root, "_NET_SUPPORTING_WM_CHECK"))
            return XCB_WINDOW_NONE;
    return focus;
}

bool PageActivation::AnotherProgramHasKeyboard()
{
    return OtherProgramsFocus() != XCB_WINDOW_NONE;
}

void PageActivation::LeaveOtherProgramsKeyboard(QWidget* box)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    auto* watch = static_cast<AwayBoxWatch*>(
        box->findChild<QObject*>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly));
    if (!watch) {
        watch = new AwayBoxWatch(box, c);
        watch->setObjectName(QLatin1String(kWatchName));
    }
    // Called as the box shows, a watch made now may not see that show.
    watch->Prepare();
}
void PageActivation::BeforeShow(QWidget* window)
{
    const bool away = AnotherProgramHasKeyboard();
    window->setAttribute(Qt::WA_ShowWithoutActivating, away);
    // The attribute reaches the window system's window only as the toolkit makes it; the toolkit
    // reads this as it maps a window made before.
    if (QWindow* handle = window->windowHandle())
        handle->setProperty("_q_showWithoutActivating", away);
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
