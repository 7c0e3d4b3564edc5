#include "PageActivation.h"

#include "XServerConnection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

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

// The other program's window that holds the X input focus; none where the focus is nobody's.
xcb_window_t OtherProgramsFocus(xcb_connection_t* c)
{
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

// Follows a box's maps: the toolkit handles a map's notice after the native filters, and asks
// then for the box's activation (it waits for the server's answer after it).
class MapWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    MapWatch(QWidget* box, xcb_connection_t* c) : QObject(box), m_pBox(box), m_pConnection(c)
    {
        qApp->installNativeEventFilter(this);
    }
    ~MapWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            return false;
        const QWindow* window = m_pBox->windowHandle();
        if (!window || !window->handle()
            || reinterpret_cast<const xcb_map_notify_event_t*>(event)->window
                   != static_cast<xcb_window_t>(window->winId()))
            return false;
        const xcb_window_t other = OtherProgramsFocus(m_pConnection);
        if (other == XCB_WINDOW_NONE)
            return false;
        // The focus set again where it is, at the server's present time, changes nothing, but
        // the server then ignores the toolkit's request, which carries the time of the last event
        // the toolkit saw, an older one. That event may fall in the server's present millisecond,
        // and a request of the same time is not ignored: the focus is set a little later, so that
        // its time is past every event the toolkit has read. Should the request take the focus
        // all the same, it goes back once the request is answered.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        SetFocus(other);
        QMetaObject::invokeMethod(this, [this, other] { GiveBack(other); }, Qt::QueuedConnection);
        return false;
    }

private:
    void GiveBack(xcb_window_t other)
    {
        const QWindow* window = m_pBox->windowHandle();
        if (window && window->handle()
            && InputFocus(m_pConnection) == static_cast<xcb_window_t>(window->winId()))
            SetFocus(other);
    }

    void SetFocus(xcb_window_t window)
    {
        // Checked: a window gone meanwhile refuses the focus, which is no error here.
        std::free(xcb_request_check(m_pConnection,
                                    xcb_set_input_focus_checked(m_pConnection, XCB_INPUT_FOCUS_PARENT,
                                                                window, XCB_CURRENT_TIME)));
    }

    QWidget* m_pBox;
    xcb_connection_t* m_pConnection;
};

} // namespace

bool PageActivation::AnotherProgramHasKeyboard()
{
    xcb_connection_t* c = Connection();
    return c && OtherProgramsFocus(c) != XCB_WINDOW_NONE;
}

void PageActivation::LeaveOtherProgramsKeyboard(QWidget* box)
{
    if (xcb_connection_t* c = Connection())
        new MapWatch(box, c);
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
