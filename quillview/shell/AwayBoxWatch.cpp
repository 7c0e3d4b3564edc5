#include "AwayBoxWatch.h"

#include "PageActivation.h"
#include "WindowPlaceKeeper.h"
#include "XServerConnection.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

// The toolkit's own connection, whose events the native filters see.
xcb_connection_t* ToolkitConnection()
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<xcb_connection_t*>(native->nativeResourceForIntegration("connection"))
                  : nullptr;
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
    : QObject(box), m_pBox(box), m_pConnection(c), m_pToolkit(ToolkitConnection()),
      m_XInputOpcode(XInputOpcode(c)), m_WmState(NamedAtom(c, "_NET_WM_STATE")),
      m_DemandsAttention(NamedAtom(c, "_NET_WM_STATE_DEMANDS_ATTENTION")),
      m_Protocols(NamedAtom(c, "WM_PROTOCOLS")), m_TakeFocus(NamedAtom(c, "WM_TAKE_FOCUS")),
      m_FrameExtents(NamedAtom(c, "_NET_FRAME_EXTENTS")),
      m_ServerTime(NamedAtom(c, "_QUILLVIEW_SERVER_TIME")), m_bAway(false), m_bAttentionAsked(false),
      m_bMapHeld(false), m_bAnswered(false), m_Probe(XCB_WINDOW_NONE), m_Picture(XCB_PIXMAP_NONE),
      m_pRedraw(new QTimer(this))
{
    // A held box's picture follows what it shows (a wait box's animation) at a modest rate.
    m_pRedraw->setInterval(100);
    connect(m_pRedraw, &QTimer::timeout, this, &AwayBoxWatch::ShowPicture);
    qApp->installNativeEventFilter(this);
    box->installEventFilter(this);
}

AwayBoxWatch::~AwayBoxWatch()
{
    qApp->removeNativeEventFilter(this);
    DropPicture();
    if (m_Probe != XCB_WINDOW_NONE) {
        xcb_destroy_window(m_pToolkit, m_Probe);
        xcb_flush(m_pToolkit);
    }
}

void AwayBoxWatch::Prepare()
{
    if (m_pBox->isVisible())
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
    if (type == XCB_PROPERTY_NOTIFY && m_Probe != XCB_WINDOW_NONE) {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window == m_Probe && property->atom == m_FrameExtents
            && property->state == XCB_PROPERTY_NEW_VALUE)
            m_bAnswered = true;
    }
    if (m_bAway) {
        std::uint32_t offered = XCB_CURRENT_TIME;
        if (OfferedFocus(type, event, offered)) {
            SetAway(false);
            TakeOfferedFocus(offered);
        } else if (Back(type, event)) {
            SetAway(false);
        }
    }
    if (type != XCB_MAP_NOTIFY
        || reinterpret_cast<const xcb_map_notify_event_t*>(event)->window != BoxWindow()
        || BoxWindow() == XCB_WINDOW_NONE)
        return false;
    // A notice that comes after the box went, the held one handed over or not, goes on as the
    // server sent it: the toolkit and the active window keeper know a box hidden before its map.
    // The held notice handed over goes on too.
    if (!m_pBox->isVisible() || (event->response_type & 0x80))
        return false;
    // Shown while the program had the keyboard, mapped after the user left it.
    if (!m_bAway && PageActivation::OtherProgramsFocus() != XCB_WINDOW_NONE)
        SetAway(true);
    if (!m_bAway) {
        if (!TakesKeyboard())
            return false;
        // A box that takes the keyboard asks for it behind a fresh time of the server's.
        HandOverMapBehindTheTime();
        return true;
    }
    HoldMap();
    return true;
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
    if (TakesKeyboard())
        if (QWindow* window = m_pBox->windowHandle())
            window->setFlag(Qt::WindowDoesNotAcceptFocus, away);
    if (away)
        return;
    if (m_bAttentionAsked)
        AskForAttention(false);
    if (m_bMapHeld) {
        m_bMapHeld = false;
        m_pRedraw->stop();
        if (m_pBox->isVisible())
            HandOverMap();
        DropPicture();
    }
}

void AwayBoxWatch::HoldMap()
{
    m_bMapHeld = true;
    // The place the toolkit would have been told as it heard of the map.
    WindowPlaceKeeper::TellPlace(m_pBox->windowHandle());
    ShowPicture();
    m_pRedraw->start();
    if (!TakesKeyboard())
        return;
    AskForAttention(true);
    AskWindowManagerAfterMap();
}

void AwayBoxWatch::HandOverMap()
{
    xcb_map_notify_event_t map = {};
    map.response_type = XCB_MAP_NOTIFY;
    map.event = BoxWindow();
    map.window = map.event;
    // Checked: a window gone meanwhile is no error.
    std::free(xcb_request_check(
        m_pConnection, xcb_send_event_checked(m_pConnection, 0, map.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                                              reinterpret_cast<const char*>(&map))));
}

void AwayBoxWatch::HandOverMapBehindTheTime()
{
    // A property of the box's that nobody reads, appended nothing: the toolkit hears of the change
    // with the server's present time and takes that for its own.
    xcb_change_property(m_pConnection, XCB_PROP_MODE_APPEND, BoxWindow(), m_ServerTime, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    HandOverMap();
}

void AwayBoxWatch::AskForAttention(bool ask)
{
    const xcb_window_t box = BoxWindow();
    if (box == XCB_WINDOW_NONE)
        return;
    m_bAttentionAsked = ask;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = box;
    message.type = m_WmState;
    message.data.data32[0] = ask ? 1 : 0; // add, remove
    message.data.data32[1] = m_DemandsAttention;
    message.data.data32[3] = 1; // from an application
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_pConnection));
         it.rem; xcb_screen_next(&it))
        xcb_send_event(m_pConnection, 0, it.data->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    xcb_flush(m_pConnection);
}

void AwayBoxWatch::AskWindowManagerAfterMap()
{
    m_bAnswered = false;
    if (!m_pToolkit)
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_pToolkit)).data;
    if (m_Probe == XCB_WINDOW_NONE) {
        m_Probe = xcb_generate_id(m_pToolkit);
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_pToolkit, XCB_COPY_FROM_PARENT, m_Probe, screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    }
    xcb_delete_property(m_pToolkit, m_Probe, m_FrameExtents);
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = m_Probe;
    message.type = NamedAtom(m_pConnection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(m_pToolkit, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_pToolkit);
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

bool AwayBoxWatch::OfferedFocus(std::uint8_t type, const void* event, std::uint32_t& time) const
{
    if (type != XCB_CLIENT_MESSAGE || !m_bAnswered)
        return false;
    const auto* message = static_cast<const xcb_client_message_event_t*>(event);
    if (message->format != 32 || message->window != BoxWindow() || message->type != m_Protocols
        || message->data.data32[0] != m_TakeFocus)
        return false;
    time = message->data.data32[1];
    return true;
}

void AwayBoxWatch::TakeOfferedFocus(std::uint32_t time)
{
    const xcb_window_t box = BoxWindow();
    if (box == XCB_WINDOW_NONE || !m_pBox->isVisible())
        return;
    // Checked: a window gone meanwhile refuses the focus, which is no error here.
    std::free(xcb_request_check(
        m_pConnection, xcb_set_input_focus_checked(m_pConnection, XCB_INPUT_FOCUS_PARENT, box, time)));
}

void AwayBoxWatch::ShowPicture()
{
    const xcb_window_t box = BoxWindow();
    const xcb_setup_t* setup = xcb_get_setup(m_pConnection);
    if (box == XCB_WINDOW_NONE || !m_pBox->isVisible() || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(m_pConnection, xcb_get_geometry(m_pConnection, box), nullptr);
    if (!geometry)
        return;
    const std::uint8_t depth = geometry->depth;
    const std::uint16_t width = geometry->width;
    const std::uint16_t height = geometry->height;
    std::free(geometry);
    // 32 bits a pixel, blue first, as the server lays out depths 24 and 32.
    const QImage image = m_pBox->grab()
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .copy(0, 0, width, height);
    if (image.isNull() || (depth != 24 && depth != 32))
        return;
    DropPicture();
    m_Picture = xcb_generate_id(m_pConnection);
    xcb_create_pixmap(m_pConnection, depth, m_Picture, box, width, height);
    const xcb_gcontext_t gc = xcb_generate_id(m_pConnection);
    xcb_create_gc(m_pConnection, gc, m_Picture, 0, nullptr);
    // In strips that fit a request.
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(width) * 4;
    const std::uint32_t maxBytes = xcb_get_maximum_request_length(m_pConnection) * 4 - 64;
    const int rows = std::max<int>(1, static_cast<int>(maxBytes / rowBytes));
    for (int y = 0; y < height; y += rows) {
        const int n = std::min<int>(rows, height - y);
        xcb_put_image(m_pConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_Picture, gc, width, static_cast<std::uint16_t>(n), 0,
                      static_cast<std::int16_t>(y), 0, depth, rowBytes * static_cast<std::uint32_t>(n),
                      image.constScanLine(y));
    }
    xcb_free_gc(m_pConnection, gc);
    // The window's background: the server draws it wherever the box shows.
    const std::uint32_t background = m_Picture;
    xcb_change_window_attributes(m_pConnection, box, XCB_CW_BACK_PIXMAP, &background);
    xcb_clear_area(m_pConnection, 0, box, 0, 0, 0, 0);
    xcb_flush(m_pConnection);
}

void AwayBoxWatch::DropPicture()
{
    if (m_Picture == XCB_PIXMAP_NONE)
        return;
    const xcb_window_t box = BoxWindow();
    if (box != XCB_WINDOW_NONE) {
        const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
        // Checked: a window gone meanwhile is no error.
        std::free(xcb_request_check(
            m_pConnection, xcb_change_window_attributes_checked(m_pConnection, box, XCB_CW_BACK_PIXMAP, &none)));
    }
    xcb_free_pixmap(m_pConnection, m_Picture);
    xcb_flush(m_pConnection);
    m_Picture = XCB_PIXMAP_NONE;
}

std::uint32_t AwayBoxWatch::BoxWindow() const
{
    const QWindow* window = m_pBox->windowHandle();
    return window && window->handle() ? static_cast<std::uint32_t>(window->winId())
                                      : static_cast<std::uint32_t>(XCB_WINDOW_NONE);
}
