#include "PageActivation.h"

#include "XServerConnection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// The atom of the name, made where the server has none yet.
xcb_atom_t NamedAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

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

const char kMapWatchName[] = "otherProgramsKeyboardWatch";

// The head of an XInput 2 device event (a key's or a button's press), as the protocol lays it out.
struct XiDeviceEventHead
{
    std::uint8_t responseType;
    std::uint8_t extension;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t eventType;
    std::uint16_t deviceId;
    std::uint32_t time;
    std::uint32_t detail;
    std::uint32_t root;
    std::uint32_t event;
};
const std::uint16_t kXiKeyPress = 2;
const std::uint16_t kXiButtonPress = 4;

// The XInput extension's major opcode, which its events carry; 0 without it.
std::uint8_t XInputOpcode(xcb_connection_t* c)
{
    static const std::uint8_t opcode = [c] {
        const char name[] = "XInputExtension";
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
            c, xcb_query_extension(c, sizeof(name) - 1, name), nullptr);
        const std::uint8_t major = reply && reply->present ? reply->major_opcode : 0;
        std::free(reply);
        return major;
    }();
    return opcode;
}

// Follows a box's maps: the toolkit handles a map's notice after the native filters, and asks
// then for the box's activation (it waits for the server's answer after it).
class MapWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    MapWatch(QWidget* box, xcb_connection_t* c)
        : QObject(box), m_pBox(box), m_pConnection(c), m_XInputOpcode(XInputOpcode(c)),
          m_bAway(false), m_bAttentionAsked(false)
    {
        setObjectName(QLatin1String(kMapWatchName));
        qApp->installNativeEventFilter(this);
        box->installEventFilter(this);
    }
    ~MapWatch() override { qApp->removeNativeEventFilter(this); }

    // Before the box maps. The toolkit asks for the keyboard as it maps a modal box, and a
    // window manager may give it then (openbox takes every request for a window's activation as
    // the user's): a box that takes the keyboard, shown while another program has it, takes none
    // until the user comes back to the program.
    void Prepare()
    {
        if (!TakesKeyboard())
            return;
        SetAway(OtherProgramsFocus(m_pConnection) != XCB_WINDOW_NONE);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Sent before the toolkit maps the window.
        if (event->type() == QEvent::Show)
            Prepare();
        else if (event->type() == QEvent::Hide)
            SetAway(false);
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t type = event->response_type & 0x7f;
        if (m_bAway && Back(type, event))
            SetAway(false);
        if (type != XCB_MAP_NOTIFY)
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
        QMetaObject::invokeMethod(this, [this, other] { Mapped(other); }, Qt::QueuedConnection);
        return false;
    }

private:
    bool TakesKeyboard() const { return !(m_pBox->windowFlags() & Qt::WindowDoesNotAcceptFocus); }

    // The box takes no keyboard while the user is away (its window's input hint says so to a
    // window manager; the toolkit ignores requests for its activation), and takes it again once
    // the user is back.
    void SetAway(bool away)
    {
        if (away == m_bAway)
            return;
        m_bAway = away;
        if (QWindow* window = m_pBox->windowHandle())
            window->setFlag(Qt::WindowDoesNotAcceptFocus, away);
        if (!away && m_bAttentionAsked)
            AskForAttention(false);
    }

    // The window manager's request for the user's attention (_NET_WM_STATE_DEMANDS_ATTENTION),
    // added or taken back.
    void AskForAttention(bool ask)
    {
        const QWindow* window = m_pBox->windowHandle();
        if (!window || !window->handle())
            return;
        m_bAttentionAsked = ask;
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(window->winId());
        message.type = NamedAtom(m_pConnection, "_NET_WM_STATE");
        message.data.data32[0] = ask ? 1 : 0; // add, remove
        message.data.data32[1] = NamedAtom(m_pConnection, "_NET_WM_STATE_DEMANDS_ATTENTION");
        message.data.data32[3] = 1; // from an application
        for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_pConnection));
             it.rem; xcb_screen_next(&it))
            xcb_send_event(m_pConnection, 0, it.data->root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&message));
        xcb_flush(m_pConnection);
    }

    // Whether the event shows the user back at the program: a click or a key on one of its
    // windows, or the X input focus come to one of them (where the toolkit hands it on to the
    // modal box); seen before the toolkit handles it.
    bool Back(std::uint8_t type, const xcb_generic_event_t* event) const
    {
        xcb_window_t window = XCB_WINDOW_NONE;
        if (type == XCB_BUTTON_PRESS || type == XCB_KEY_PRESS) {
            window = reinterpret_cast<const xcb_button_press_event_t*>(event)->event;
        } else if (type == XCB_GE_GENERIC) {
            // The toolkit takes the pointer's presses through XInput 2.
            const auto* head = reinterpret_cast<const XiDeviceEventHead*>(event);
            if (m_XInputOpcode && head->extension == m_XInputOpcode
                && (head->eventType == kXiKeyPress || head->eventType == kXiButtonPress))
                window = head->event;
        } else if (type == XCB_FOCUS_IN) {
            const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
            if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->detail == XCB_NOTIFY_DETAIL_POINTER)
                return false;
            window = focus->event;
        }
        return window != XCB_WINDOW_NONE && XServerConnection::OwnWindow(window);
    }

    // Once the toolkit has handled the map (and sent its request for the keyboard).
    void Mapped(xcb_window_t other)
    {
        QWindow* window = m_pBox->windowHandle();
        if (!window || !window->handle())
            return;
        if (InputFocus(m_pConnection) == static_cast<xcb_window_t>(window->winId()))
            SetFocus(other);
        // In place of the keyboard, the user's attention (asked here: the toolkit's own request
        // does nothing while it still takes the window the box covers for the active one).
        if (m_bAway && m_pBox->isVisible())
            AskForAttention(true);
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
    const std::uint8_t m_XInputOpcode; // 0 without the extension
    bool m_bAway;            // shown while another program had the keyboard, the user not back yet
    bool m_bAttentionAsked;  // of the window manager, while away
};

} // namespace

bool PageActivation::AnotherProgramHasKeyboard()
{
    xcb_connection_t* c = Connection();
    return c && OtherProgramsFocus(c) != XCB_WINDOW_NONE;
}

void PageActivation::LeaveOtherProgramsKeyboard(QWidget* box)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    auto* watch = static_cast<MapWatch*>(
        box->findChild<QObject*>(QLatin1String(kMapWatchName), Qt::FindDirectChildrenOnly));
    if (!watch)
        watch = new MapWatch(box, c);
    // Called as the box shows, a watch made now may not see that show.
    watch->Prepare();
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
