#include "AwayBoxWatch.h"

#include "PageActivation.h"
#include "XServerConnection.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <chrono>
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

xcb_window_t FocusHolder(xcb_connection_t* c)
{
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    std::free(reply);
    return focus;
}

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

} // namespace

AwayBoxWatch::AwayBoxWatch(QWidget* box, xcb_connection_t* c)
    : QObject(box), m_pBox(box), m_pConnection(c), m_XInputOpcode(XInputOpcode(c)),
      m_bAway(false), m_bAttentionAsked(false)
{
    qApp->installNativeEventFilter(this);
    box->installEventFilter(this);
}

AwayBoxWatch::~AwayBoxWatch()
{
    qApp->removeNativeEventFilter(this);
}

void AwayBoxWatch::Prepare()
{
    if (!TakesKeyboard())
        return;
    SetAway(PageActivation::OtherProgramsFocus() != XCB_WINDOW_NONE);
}

bool AwayBoxWatch::eventFilter(QObject*, QEvent* event)
{
    // Sent before the toolkit maps the window.
    if (event->type() == QEvent::Show)
        Prepare();
    else if (event->type() == QEvent::Hide)
        SetAway(false);
    return false;
}

bool AwayBoxWatch::nativeEventFilter(const QByteArray& eventType, void* message, long*)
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
    const xcb_window_t other = PageActivation::OtherProgramsFocus();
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

bool AwayBoxWatch::TakesKeyboard() const
{
    return !(m_pBox->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

void AwayBoxWatch::SetAway(bool away)
{
    if (away == m_bAway)
        return;
    m_bAway = away;
    if (QWindow* window = m_pBox->windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus, away);
    if (!away && m_bAttentionAsked)
        AskForAttention(false);
}

void AwayBoxWatch::AskForAttention(bool ask)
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

bool AwayBoxWatch::Back(std::uint8_t type, const void* event) const
{
    xcb_window_t window = XCB_WINDOW_NONE;
    if (type == XCB_BUTTON_PRESS || type == XCB_KEY_PRESS) {
        window = static_cast<const xcb_button_press_event_t*>(event)->event;
    } else if (type == XCB_GE_GENERIC) {
        // The toolkit takes the pointer's presses through XInput 2.
        const auto* head = static_cast<const XiDeviceEventHead*>(event);
        if (m_XInputOpcode && head->extension == m_XInputOpcode
            && (head->eventType == kXiKeyPress || head->eventType == kXiButtonPress))
            window = head->event;
    } else if (type == XCB_FOCUS_IN) {
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(event);
        if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        window = focus->event;
    }
    return window != XCB_WINDOW_NONE && XServerConnection::OwnWindow(window);
}

void AwayBoxWatch::Mapped(std::uint32_t other)
{
    QWindow* window = m_pBox->windowHandle();
    if (!window || !window->handle())
        return;
    if (FocusHolder(m_pConnection) == static_cast<xcb_window_t>(window->winId()))
        SetFocus(other);
    // In place of the keyboard, the user's attention (asked here: the toolkit's own request
    // does nothing while it still takes the window the box covers for the active one).
    if (m_bAway && m_pBox->isVisible())
        AskForAttention(true);
}

void AwayBoxWatch::SetFocus(std::uint32_t window)
{
    // Checked: a window gone meanwhile refuses the focus, which is no error here.
    std::free(xcb_request_check(m_pConnection,
                                xcb_set_input_focus_checked(m_pConnection, XCB_INPUT_FOCUS_PARENT,
                                                            window, XCB_CURRENT_TIME)));
}
