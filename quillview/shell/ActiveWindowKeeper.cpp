#include "ActiveWindowKeeper.h"

#include "XServerConnection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

std::uint32_t InternAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const std::uint32_t atom = reply ? reply->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The X input focus: a window, or none, pointer-root or a root window (nobody's).
std::uint32_t InputFocus(xcb_connection_t* c, bool& nobodys)
{
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const std::uint32_t focus = reply ? reply->focus : static_cast<std::uint32_t>(XCB_WINDOW_NONE);
    std::free(reply);
    nobodys = focus == XCB_WINDOW_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem;
         xcb_screen_next(&it))
        nobodys = nobodys || focus == it.data->root;
    return focus;
}

// The message the toolkit takes as the window's focus-in (and passes on to a shown modal window
// that blocks it). Sent with no event mask, it goes to the client that made the window: the
// toolkit's own connection.
void SendActivation(xcb_connection_t* c, std::uint32_t atom, std::uint32_t window)
{
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom;
    event.data.data32[0] = 1; // from an application
    // Checked: the message has left when this returns, and a window gone meanwhile is no error.
    std::free(xcb_request_check(c, xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                          reinterpret_cast<const char*>(&event))));
}

// Gives the window the X input focus at the server's present time. The toolkit's own request
// carries the time of the last event it saw, which the server ignores when the focus changed
// after it: as it does when the box that held the focus goes and the focus falls to the root.
void SetInputFocus(xcb_connection_t* c, std::uint32_t window)
{
    // Checked: a window no longer shown refuses the focus, which is no error here.
    std::free(xcb_request_check(
        c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME)));
}

// Whether the window is a box of the program's own: not a tool tip, menu, pop-up or a native
// child of another window.
bool IsBox(const QWindow* window)
{
    if (window->parent())
        return false;
    switch (window->type()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// Whether the window could take the keyboard now: a box that accepts it.
bool CouldTakeKeyboard(const QWindow* window)
{
    return IsBox(window) && !window->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// Whether the keyboard goes back to the window when a window without one to go back to goes:
// one shown over no other, and no tool window (a panel such as the backup panel floats over the
// work and is gone when closed).
bool IsMainWindow(const QWindow* window)
{
    return window && !window->transientParent() && window->type() != Qt::Tool;
}

// Whether the server still shows the window; a window destroyed meanwhile is not shown.
bool Viewable(xcb_connection_t* c, std::uint32_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

} // namespace

void ActiveWindowKeeper::Install()
{
    static QPointer<ActiveWindowKeeper> keeper;
    if (keeper || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    xcb_connection_t* c = XServerConnection::Get();
    const std::uint32_t atom = c ? InternAtom(c, "_NET_ACTIVE_WINDOW") : 0;
    if (atom == XCB_ATOM_NONE)
        return;
    keeper = new ActiveWindowKeeper(qApp, atom);
    qApp->installNativeEventFilter(keeper);
}

ActiveWindowKeeper::ActiveWindowKeeper(QObject* parent, std::uint32_t activeWindowAtom)
    : QObject(parent), m_ActiveWindowAtom(activeWindowAtom), m_bGiveBackQueued(false),
      m_bSettleQueued(false)
{
    m_pFocus = QGuiApplication::focusWindow();
    if (IsMainWindow(m_pFocus))
        NoteMainFocus(m_pFocus);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ActiveWindowKeeper::FocusWindowChanged);
    qApp->installEventFilter(this);
}

bool ActiveWindowKeeper::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The server has unmapped a box that went: what it did with the keyboard then is known now.
    if (event->response_type == XCB_UNMAP_NOTIFY || event->response_type == XCB_DESTROY_NOTIFY) {
        const std::uint32_t window = event->response_type == XCB_UNMAP_NOTIFY
            ? reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window
            : reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
        for (const GoingWindow& going : m_Going)
            if (going.id == window)
                QueueSettle();
        return false;
    }
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (request->type != m_ActiveWindowAtom)
        return false;
    const QWindow* window = XServerConnection::OwnWindow(request->window);
    return window && !window->isVisible();
}

bool ActiveWindowKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // The window with the keyboard goes (its unmap is on its way to the server): the window it
    // was shown over asks for the keyboard now, before a key typed meanwhile, or the window's
    // deletion (which clears the toolkit's keyboard window without a word), can be lost.
    if (event->type() == QEvent::Hide && watched->isWindowType()) {
        auto* window = static_cast<QWindow*>(watched);
        Going(window);
        if (window == QGuiApplication::focusWindow())
            Restore(window, ShownOver(window));
    } else if (event->type() == QEvent::Show && watched->isWindowType()) {
        auto* window = static_cast<QWindow*>(watched);
        // Shown again before the server unmapped it: it did not go.
        for (int i = m_Going.size() - 1; i >= 0; --i)
            if (m_Going[i].window == window)
                m_Going.remove(i);
        // Its hiding is heard before the toolkit asks the server to unmap it. Also that of a box
        // shown without taking the keyboard: it may take it later (one shown while the user was at
        // another program, once the user is back).
        if (IsBox(window))
            connect(window, &QWindow::visibleChanged, this, &ActiveWindowKeeper::VisibleChanged,
                    Qt::UniqueConnection);
    }
    return false;
}

void ActiveWindowKeeper::VisibleChanged(bool visible)
{
    auto* window = qobject_cast<QWindow*>(sender());
    if (visible || !window || !window->handle())
        return;
    // A box shown with no window under it leaves the focus to the last main window still shown.
    QWindow* over = WorkWindow(window);
    if (!over)
        return;
    // A box that went with the X input focus would leave the focus to the window manager's
    // choice (openbox gives it to another program's window the user had before); the window it
    // was shown over takes it first, so the manager has nothing to choose.
    // A focus that is not the box's (another program's, one that never reached the box) stays.
    xcb_connection_t* c = XServerConnection::Get();
    bool nobodys = false;
    if (InputFocus(c, nobodys) == static_cast<std::uint32_t>(window->winId()))
        SetInputFocus(c, static_cast<std::uint32_t>(over->winId()));
}

void ActiveWindowKeeper::Going(QWindow* window)
{
    // Only while the program has the keyboard, and only a window that held it or could have
    // taken it; one that never reached the server took nothing.
    QWindow* focus = QGuiApplication::focusWindow();
    if (!focus || !window->handle() || (window != focus && !CouldTakeKeyboard(window)))
        return;
    // The window it was shown over is taken now: a box is often deleted as soon as it went.
    m_Going.append({static_cast<std::uint32_t>(window->winId()), window,
                    window == focus ? ShownOver(window) : nullptr});
    QueueSettle();
}

void ActiveWindowKeeper::QueueSettle()
{
    if (m_bSettleQueued)
        return;
    m_bSettleQueued = true;
    QTimer::singleShot(0, this, &ActiveWindowKeeper::Settle);
}

void ActiveWindowKeeper::Settle()
{
    m_bSettleQueued = false;
    xcb_connection_t* c = XServerConnection::Get();
    bool settled = false;
    QPointer<QWindow> gone;
    QPointer<QWindow> over;
    // One the server still shows is settled by its unmap's notice, which queues this again.
    for (int i = m_Going.size() - 1; i >= 0; --i) {
        if (Viewable(c, m_Going[i].id))
            continue;
        if (!settled) {
            gone = m_Going[i].window;
            over = m_Going[i].over;
        }
        settled = true;
        m_Going.remove(i);
    }
    if (!settled)
        return;
    bool nobodys = false;
    const QWindow* holder = XServerConnection::OwnWindow(InputFocus(c, nobodys));
    // Where the toolkit and the server agree on a shown window, the keyboard is in place, unless
    // the box went with it and another window than the one it was shown over has it.
    if (!holder || holder != QGuiApplication::focusWindow() || !holder->isVisible()
        || (over && over->isVisible() && holder != over))
        Restore(gone, over);
}

void ActiveWindowKeeper::FocusWindowChanged(QWindow* window)
{
    if (window && window->isVisible()) {
        m_pFocus = window;
        if (IsMainWindow(window))
            NoteMainFocus(window);
        return;
    }
    // The keyboard left while the window that had it stays and no box of the program is going:
    // the user or another program took it elsewhere. (A box that is going may have had it for
    // a moment the toolkit never saw, and taken it along.)
    if (!window && m_pFocus && m_pFocus->isVisible() && m_Going.isEmpty())
        return;
    if (m_bGiveBackQueued)
        return;
    m_bGiveBackQueued = true;
    QTimer::singleShot(0, this, &ActiveWindowKeeper::GiveBack);
}

void ActiveWindowKeeper::GiveBack()
{
    m_bGiveBackQueued = false;
    QWindow* now = QGuiApplication::focusWindow();
    if (now && now->isVisible())
        return;
    Restore(now ? now : m_pFocus.data(), nullptr);
}

void ActiveWindowKeeper::Restore(QWindow* gone, QWindow* over)
{
    xcb_connection_t* c = XServerConnection::Get();
    bool nobodys = false;
    const std::uint32_t focus = InputFocus(c, nobodys);
    const QWindow* holder = XServerConnection::OwnWindow(focus);
    const bool overShown = over && over->isVisible();
    if (holder && holder->isVisible() && (!overShown || holder == over)) {
        // The server has it right: the toolkit is told.
        SendActivation(c, m_ActiveWindowAtom, focus);
    } else if (holder && holder->isVisible()) {
        // A window manager gave it to another window of the program when the box went.
        SetInputFocus(c, static_cast<std::uint32_t>(over->winId()));
    } else if (nobodys || holder) {
        // Nobody's, or still the gone window's on its way out.
        if (QWindow* work = overShown ? over : WorkWindow(gone))
            SetInputFocus(c, static_cast<std::uint32_t>(work->winId()));
    }
}

QWindow* ActiveWindowKeeper::ShownOver(QWindow* gone)
{
    for (QWindow* window = gone ? gone->transientParent() : nullptr; window;
         window = window->transientParent())
        if (window->isVisible())
            return window;
    return nullptr;
}

QWindow* ActiveWindowKeeper::WorkWindow(QWindow* gone) const
{
    if (QWindow* over = ShownOver(gone))
        return over;
    // A box shown with no window under it counts as a main window while it is up; once it has
    // gone, the one that had the keyboard before it takes it back.
    for (int i = m_MainFocus.size() - 1; i >= 0; --i)
        if (m_MainFocus[i] && m_MainFocus[i] != gone && m_MainFocus[i]->isVisible())
            return m_MainFocus[i].data();
    return nullptr;
}

void ActiveWindowKeeper::NoteMainFocus(QWindow* window)
{
    for (int i = m_MainFocus.size() - 1; i >= 0; --i)
        if (!m_MainFocus[i] || m_MainFocus[i] == window)
            m_MainFocus.remove(i);
    // A few are plenty: boxes without a window under them seldom stand over one another.
    if (m_MainFocus.size() == 8)
        m_MainFocus.remove(0);
    m_MainFocus.append(window);
}
