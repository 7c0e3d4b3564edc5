/*
 * Acts on other programs' windows over one X connection, opened by the constructor and shared by
 * the methods: it finds windows by process, injects keys and buttons through XTest, sends client
 * messages, and reads state back from the server. Methods that touch windows which may vanish
 * mostly hold an ErrorsIgnored for their scope, and its closing sync also sends off what they
 * queued. To wait for a window manager, call AskWindowManager once and then poll
 * WindowManagerAnswered. To stand in for one, call BecomeWindowManager, then ServeWindowManagement
 * repeatedly, and PlaceFrame for the windows it returns; m_Asked holds a window's wishes until it
 * asks to be mapped, m_Frames its frame afterwards.
 */
#include "XDriver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <cstring>

namespace {

// The tests of this program draw on the X display of the test run, not off screen.
const bool g_onTheDisplay = setenv("QT_QPA_PLATFORM", "xcb", 1) == 0;

// The header keeps the connection as a void pointer so that it needs no Xlib include; the type is
// put back here.
Display* Dpy(void* display) { return static_cast<Display*>(display); }

// Returns -1 where the window carries no process id, so such a window matches no real process.
long PidOf(Display* display, Window window)
{
    // True means the atom is only looked up, not created: if no client has ever named it, no
    // window can have the property.
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return -1;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    long pid = -1;
    // Success alone does not prove a value: a missing property or one of another type also returns
    // Success, with no items. Xlib hands out 32-bit items as an array of longs, hence the cast to
    // unsigned long below.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success
        && data && items == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// Reads WM_NAME; a window without one, or one that has gone, gives an empty title.
std::string TitleOf(Display* display, Window window)
{
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// A window of the program may go at any moment: errors about it are not fatal while this lives.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Xlib has a single error handler for the whole process, and its default one ends the program.
// Scopes may nest, as when Iconify calls HasWindowManager: the inner one saves IgnoreError and
// puts it back, the outer one restores the original.
class ErrorsIgnored
{
public:
    explicit ErrorsIgnored(Display* display) : m_pDisplay(display)
    {
        // Errors arrive later than the requests that caused them. This sync delivers those of
        // earlier requests to the earlier handler, so they are not swallowed here.
        XSync(display, False);
        m_pPrevious = XSetErrorHandler(IgnoreError);
    }
    ~ErrorsIgnored()
    {
        // Must come before the handler is restored: errors of requests made in the scope would
        // otherwise reach the previous handler. It also flushes the output queue, which Focus,
        // Raise, Close and Activate rely on to get their requests sent.
        XSync(m_pDisplay, False);
        XSetErrorHandler(m_pPrevious);
    }

private:
    Display* m_pDisplay;
    int (*m_pPrevious)(Display*, XErrorEvent*);
};

// A 32-bit client message about `window`, sent to `destination` with the given event mask.
void SendClientMessage(Display* display, Window destination, long mask, Window window,
                       const char* type, long first, long second)
{
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    // This only queues the event; the caller's sync sends it. With an empty mask the server
    // delivers to the client that created the destination window, otherwise to clients that
    // selected one of the mask's events there.
    XSendEvent(display, destination, False, mask, &event);
}

// The frame round the window (the window's own where it has no frame): its ancestor just below
// the root; None where the window is gone.
Window TopOf(Display* display, Window window)
{
    Window top = window;
    // Climbs one parent at a time. For a client inside a frame inside the root, the first round
    // moves to the frame and the second returns it. The caller must hold an ErrorsIgnored, since
    // the window may vanish between two rounds.
    for (;;) {
        Window root, parent;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, top, &root, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            return top;
        top = parent;
    }
}

// Sets WM_STATE as a window manager keeps it (1 normal, 3 iconic).
void SetWmState(Display* display, Window window, long state)
{
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    // Format 32 data is passed to Xlib as longs, even where a long has 64 bits. The second item is
    // the icon window, none here.
    const long data[2] = {state, static_cast<long>(None)};
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data), 2);
}

} // namespace

// A null display name makes Xlib use the DISPLAY variable. If the connection fails the pointer
// stays null; the other methods pass it on unchecked, so IsOpen must be true before they are used.
XDriver::XDriver() : m_pDisplay(XOpenDisplay(nullptr)), m_Probe(0), m_Own(0) {}

XDriver::~XDriver()
{
    if (!m_pDisplay)
        return;
    if (m_Probe)
        XDestroyWindow(Dpy(m_pDisplay), m_Probe);
    if (m_Own)
        XDestroyWindow(Dpy(m_pDisplay), m_Own);
    XCloseDisplay(Dpy(m_pDisplay));
}

// Looks only at direct children of the root, mapped or not; the viewable field tells which can be
// seen. The order is the server's stacking order, bottom first.
std::vector<XTopWindow> XDriver::WindowsOf(long pid)
{
    std::vector<XTopWindow> windows;
    Display* display = Dpy(m_pDisplay);
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    const ErrorsIgnored ignored(display);
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return windows;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A window may have been destroyed since the tree was read; it is skipped and the others
        // are still listed.
        if (!XGetWindowAttributes(display, children[i], &attributes))
            continue;
        if (PidOf(display, children[i]) != pid)
            continue;
        windows.push_back({children[i], TitleOf(display, children[i]), attributes.width,
                           attributes.height, attributes.map_state == IsViewable});
    }
    if (children)
        XFree(children);
    return windows;
}

// The server refuses focus to a window that is not viewable. That error is ignored here, so the
// focus then simply stays where it was; KeyboardFocus tells the outcome.
void XDriver::Focus(unsigned long window)
{
    Display* display = Dpy(m_pDisplay);
    const ErrorsIgnored ignored(display);
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
}

void XDriver::Raise(unsigned long window)
{
    Display* display = Dpy(m_pDisplay);
    const ErrorsIgnored ignored(display);
    XRaiseWindow(display, window);
}

void XDriver::SetInputFocus(unsigned long window)
{
    Display* display = Dpy(m_pDisplay);
    const ErrorsIgnored ignored(display);
    XSetInputFocus(display, window, window == PointerRoot ? RevertToPointerRoot : RevertToParent,
                   CurrentTime);
}

unsigned long XDriver::Root()
{
    return DefaultRootWindow(Dpy(m_pDisplay));
}

unsigned long XDriver::OwnWindow()
{
    Display* display = Dpy(m_pDisplay);
    if (!m_Own) {
        // Mapping is only a request where a window manager holds the redirection: the sync proves
        // that the server has received it, not that the window is on the screen.
        m_Own = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
        XMapRaised(display, m_Own);
        XSync(display, False);
    }
    return m_Own;
}

unsigned long XDriver::KeyboardFocus()
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(Dpy(m_pDisplay), &focus, &revert);
    return focus;
}

// The key goes to whatever holds the keyboard focus. The name must be one that XStringToKeysym
// knows. On return the server has processed press and release, but the receiving program may not
// have read them yet.
void XDriver::Press(const char* keyName)
{
    Display* display = Dpy(m_pDisplay);
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keyName));
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

// Sends a press and a release per character, with Shift held round capitals: "Ab" becomes Shift
// down, A down, A up, Shift up, B down, B up.
void XDriver::Type(const std::string& text)
{
    Display* display = Dpy(m_pDisplay);
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (char c : text) {
        const char name[2] = {c, 0};
        // A letter's or digit's keysym name is the character itself, but a blank's is "space", so
        // it is chosen by constant.
        const KeySym symbol = c == ' ' ? XK_space : XStringToKeysym(name);
        const KeyCode code = XKeysymToKeycode(display, symbol);
        // Both cases of a letter share one key code, so without Shift a capital would arrive as a
        // small letter.
        const bool upper = c >= 'A' && c <= 'Z';
        if (upper)
            XTestFakeKeyEvent(display, shift, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (upper)
            XTestFakeKeyEvent(display, shift, False, CurrentTime);
    }
    XSync(display, False);
}

void XDriver::Click(int x, int y)
{
    Display* display = Dpy(m_pDisplay);
    // A fake button event carries no position and acts where the pointer is, so the motion must
    // come first.
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    XSync(display, False);
}

void XDriver::RightClick(int x, int y)
{
    Display* display = Dpy(m_pDisplay);
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XTestFakeButtonEvent(display, Button3, True, CurrentTime);
    XTestFakeButtonEvent(display, Button3, False, CurrentTime);
    XSync(display, False);
}

// The button stays down on return, so the pointer can be moved in between; ButtonUp must follow,
// or later input meets a held button.
void XDriver::ButtonDown(int x, int y)
{
    Display* display = Dpy(m_pDisplay);
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XSync(display, False);
}

void XDriver::ButtonUp()
{
    Display* display = Dpy(m_pDisplay);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    XSync(display, False);
}

// Sends the WM_DELETE_WINDOW message straight to the window's own client, without the window
// manager. The program decides what to do with it, so the window may still exist on return.
void XDriver::Close(unsigned long window)
{
    Display* display = Dpy(m_pDisplay);
    const ErrorsIgnored ignored(display);
    SendClientMessage(display, window, NoEventMask, window, "WM_PROTOCOLS",
                      static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False)), CurrentTime);
}

void XDriver::Activate(unsigned long window)
{
    Display* display = Dpy(m_pDisplay);
    const ErrorsIgnored ignored(display);
    // Source 2: a pager's request, the user's.
    SendClientMessage(display, DefaultRootWindow(display), SubstructureRedirectMask | SubstructureNotifyMask,
                      window, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
}

void XDriver::Fill(unsigned long window, unsigned long rgb)
{
    Display* display = Dpy(m_pDisplay);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return;
    GC gc = XCreateGC(display, window, 0, nullptr);
    // The colour is used directly as a pixel value, with no colour map lookup; this fits a visual
    // that packs its pixels as 0xRRGGBB.
    XSetForeground(display, gc, rgb);
    XFillRectangle(display, window, gc, 0, 0, static_cast<unsigned int>(attributes.width),
                   static_cast<unsigned int>(attributes.height));
    XFreeGC(display, gc);
    XSync(display, False);
}

bool XDriver::HasWindowManager()
{
    Display* display = Dpy(m_pDisplay);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    bool managed = false;
    const ErrorsIgnored ignored(display);
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &items, &after, &data) == Success
        && data && items == 1) {
        // The property on the root can outlive the manager that set it, so the window it names
        // must still exist to count.
        XWindowAttributes attributes;
        managed = XGetWindowAttributes(display, *reinterpret_cast<Window*>(data), &attributes) != 0;
    }
    if (data)
        XFree(data);
    return managed;
}

// Takes two reads: the root's property gives the check window, and that window's property gives
// the name. If either fails the result is empty.
std::string XDriver::WindowManagerName()
{
    Display* display = Dpy(m_pDisplay);
    const ErrorsIgnored ignored(display);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    Window check = None;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False),
                           0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) == Success
        && data && items == 1)
        check = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    // The first read's memory has just been freed. If there is no check window the second read is
    // skipped, and a stale pointer would be freed again at the end.
    data = nullptr;
    std::string name;
    // The length counts 32-bit units, so 64 of them read at most 256 bytes of the name. The item
    // count gives the bytes returned, as the text has 8-bit items.
    if (check != None
        && XGetWindowProperty(display, check, XInternAtom(display, "_NET_WM_NAME", False), 0, 64, False,
                              XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &after, &data)
               == Success
        && data)
        name.assign(reinterpret_cast<const char*>(data), items);
    if (data)
        XFree(data);
    return name;
}

void XDriver::AskWindowManager()
{
    // With no manager and no earlier question the probe stays 0, which WindowManagerAnswered takes
    // as answered, so callers need no special case.
    if (!HasWindowManager())
        return;
    Display* display = Dpy(m_pDisplay);
    const Window root = DefaultRootWindow(display);
    if (!m_Probe)
        m_Probe = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    // The answer arrives as this property. The one left by an earlier question must go first, or
    // it would pass for the new answer.
    XDeleteProperty(display, m_Probe, XInternAtom(display, "_NET_FRAME_EXTENTS", False));
    SendClientMessage(display, root, SubstructureRedirectMask | SubstructureNotifyMask, m_Probe,
                      "_NET_REQUEST_FRAME_EXTENTS", 0, 0);
    XSync(display, False);
}

// Does not wait: it looks once and returns, so the caller repeats it with its own time limit. An
// answer is complete only with four values, one for each side of the frame.
bool XDriver::WindowManagerAnswered()
{
    if (!m_Probe)
        return true;
    Display* display = Dpy(m_pDisplay);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    const bool answered =
        XGetWindowProperty(display, m_Probe, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4,
                           False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success
        && data && items == 4;
    if (data)
        XFree(data);
    return answered;
}

// Reads at most 64 atoms and turns each into its name. A window that has gone or has no states
// gives an empty list.
std::vector<std::string> XDriver::NetWmState(unsigned long window)
{
    Display* display = Dpy(m_pDisplay);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    std::vector<std::string> names;
    const ErrorsIgnored ignored(display);
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &items,
                           &after, &data) == Success
        && data) {
        const Atom* atoms = reinterpret_cast<Atom*>(data);
        for (unsigned long i = 0; i < items; ++i) {
            char* name = XGetAtomName(display, atoms[i]);
            if (name) {
                names.emplace_back(name);
                XFree(name);
            }
        }
    }
    if (data)
        XFree(data);
    return names;
}

QRect XDriver::FrameOf(unsigned long window)
{
    Display* display = Dpy(m_pDisplay);
    const ErrorsIgnored ignored(display);
    const Window top = TopOf(display, window);
    XWindowAttributes attributes;
    // The top window's parent is the root, so its attributes are already screen coordinates. A
    // window that has gone gives an empty rectangle at the origin.
    if (top == None || !XGetWindowAttributes(display, top, &attributes))
        return {0, 0, 0, 0};
    return {attributes.x, attributes.y, attributes.width, attributes.height};
}

QRect XDriver::PlaceOf(unsigned long window)
{
    Display* display = Dpy(m_pDisplay);
    const ErrorsIgnored ignored(display);
    XWindowAttributes attributes;
    int x = 0, y = 0;
    Window child;
    // The attributes give a position relative to the parent, so the window's own corner is
    // translated to the root instead. With no borders, a client at (4, 24) in a frame at (100, 50)
    // is reported at (104, 74).
    if (!XGetWindowAttributes(display, window, &attributes)
        || !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return {0, 0, 0, 0};
    return {x, y, attributes.width, attributes.height};
}

bool XDriver::Viewable(unsigned long window)
{
    Display* display = Dpy(m_pDisplay);
    const ErrorsIgnored ignored(display);
    XWindowAttributes attributes;
    // A window that is mapped inside an unmapped ancestor has the state IsUnviewable and gives
    // false, as does one that has gone.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool XDriver::StackedAbove(unsigned long window, unsigned long other)
{
    Display* display = Dpy(m_pDisplay);
    const ErrorsIgnored ignored(display);
    const Window upper = TopOf(display, window);
    const Window lower = TopOf(display, other);
    // Two windows under the same top-level ancestor have no order among the root's children, so
    // neither counts as above the other.
    if (upper == None || lower == None || upper == lower)
        return false;
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    // Stays -1 if the window left the root's children after TopOf found it, and then the answer is
    // false. With children F1, F2, F3, a window framed by F3 (2) is above one framed by F1 (0).
    int upperAt = -1;
    int lowerAt = -1;
    for (unsigned int i = 0; i < count; ++i) {
        if (children[i] == upper)
            upperAt = static_cast<int>(i);
        if (children[i] == lower)
            lowerAt = static_cast<int>(i);
    }
    if (children)
        XFree(children);
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

// Under a manager this only sends the request, and the manager may act after the return. Without
// one, the unmapping and the WM_STATE change are done at the server when it returns.
void XDriver::Iconify(unsigned long window)
{
    Display* display = Dpy(m_pDisplay);
    const ErrorsIgnored ignored(display);
    if (HasWindowManager()) {
        SendClientMessage(display, DefaultRootWindow(display), SubstructureRedirectMask | SubstructureNotifyMask,
                          window, "WM_CHANGE_STATE", IconicState, 0);
    } else {
        XUnmapWindow(display, window);
        SetWmState(display, window, IconicState);
    }
    XSync(display, False);
}

void XDriver::Restore(unsigned long window)
{
    Display* display = Dpy(m_pDisplay);
    const ErrorsIgnored ignored(display);
    if (HasWindowManager()) {
        // Out of the hidden state (0: remove), as a task bar may ask without activating it.
        SendClientMessage(display, DefaultRootWindow(display), SubstructureRedirectMask | SubstructureNotifyMask,
                          window, "_NET_WM_STATE", 0,
                          static_cast<long>(XInternAtom(display, "_NET_WM_STATE_HIDDEN", False)));
    } else {
        // Marked before it is mapped, so a program that reacts to the mapping already reads the
        // normal state.
        SetWmState(display, window, NormalState);
        XMapWindow(display, window);
    }
    XSync(display, False);
}

namespace {

// An Xlib error handler gets no user data, so the result travels from RefuseRedirect to
// BecomeWindowManager through this variable.
bool g_redirectRefused = false;

int RefuseRedirect(Display*, XErrorEvent* error)
{
    // Only one client at a time may select the redirection on a window; the server answers a
    // second one with BadAccess.
    g_redirectRefused = error->error_code == BadAccess;
    return 0;
}

} // namespace

// Once this succeeds, other clients' map and configure requests for the root's children are not
// carried out but arrive here as events, so their windows stay hidden until they are served. The
// role publishes no check window, so HasWindowManager does not detect it, and Iconify and Restore
// act directly.
bool XDriver::BecomeWindowManager()
{
    Display* display = Dpy(m_pDisplay);
    // Brings in errors of earlier requests before the handler changes, so that they cannot be
    // taken for a refusal.
    XSync(display, False);
    g_redirectRefused = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(RefuseRedirect);
    XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask | SubstructureNotifyMask);
    // The refusal comes back asynchronously; this waits for it while RefuseRedirect is still
    // installed.
    XSync(display, False);
    XSetErrorHandler(previous);
    return !g_redirectRefused;
}

std::vector<XDriver::FirstStep> XDriver::ServeWindowManagement()
{
    Display* display = Dpy(m_pDisplay);
    const Window root = DefaultRootWindow(display);
    const ErrorsIgnored ignored(display);
    std::vector<FirstStep> steps;
    // Handles what has arrived and returns without waiting for more, so it has to be called again
    // as the program goes on.
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case ConfigureRequest: {
            const XConfigureRequestEvent& request = event.xconfigurerequest;
            const auto framed = m_Frames.find(request.window);
            if (framed == m_Frames.end()) {
                // A new entry starts with an empty mask, and later requests add to it: a request
                // for x and y, then one for the width, leaves all three remembered. Nothing is
                // applied until the map request.
                Asked& asked = m_Asked[request.window];
                asked.mask |= request.value_mask & (CWX | CWY | CWWidth | CWHeight);
                if (request.value_mask & CWX)
                    asked.x = request.x;
                if (request.value_mask & CWY)
                    asked.y = request.y;
                if (request.value_mask & CWWidth)
                    asked.width = request.width;
                if (request.value_mask & CWHeight)
                    asked.height = request.height;
                break;
            }
            Frame& frame = framed->second;
            XWindowAttributes now;
            if (!XGetWindowAttributes(display, request.window, &now))
                break;
            if (request.value_mask & CWX)
                frame.x = request.x;
            if (request.value_mask & CWY)
                frame.y = request.y;
            // Fields not asked for keep their present value: a request for width 500 alone on a
            // 300 x 200 window gives 500 x 200.
            const int width = request.value_mask & CWWidth ? request.width : now.width;
            const int height = request.value_mask & CWHeight ? request.height : now.height;
            // The driver's own requests are not redirected back to it, so these take effect at
            // once. Frame and client get the same size, as the client fills its frame from corner
            // to corner.
            XMoveResizeWindow(display, frame.frame, frame.x, frame.y, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height));
            XResizeWindow(display, request.window, static_cast<unsigned int>(width),
                          static_cast<unsigned int>(height));
            // The window's place on the screen, which its own events do not tell it.
            XEvent notify;
            std::memset(&notify, 0, sizeof(notify));
            notify.xconfigure.type = ConfigureNotify;
            notify.xconfigure.event = request.window;
            notify.xconfigure.window = request.window;
            notify.xconfigure.x = frame.x;
            notify.xconfigure.y = frame.y;
            notify.xconfigure.width = width;
            notify.xconfigure.height = height;
            XSendEvent(display, request.window, False, StructureNotifyMask, &notify);
            break;
        }
        case MapRequest: {
            const Window window = event.xmaprequest.window;
            // Already framed: mapping it is PlaceFrame's task, and a second frame must not be
            // made.
            if (m_Frames.count(window))
                break;
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, window, &attributes))
                break;
            int x = attributes.x;
            int y = attributes.y;
            int width = attributes.width;
            int height = attributes.height;
            bool configured = false;
            const auto asked = m_Asked.find(window);
            if (asked != m_Asked.end()) {
                XWindowChanges changes;
                // Remembered fields override the server's values. A 100 x 100 window at the origin
                // that asked for x 40 and y 60 ends with x = 40, y = 60 and its size unchanged;
                // the mask keeps the server from touching the other fields.
                changes.x = x = asked->second.mask & CWX ? asked->second.x : x;
                changes.y = y = asked->second.mask & CWY ? asked->second.y : y;
                changes.width = width = asked->second.mask & CWWidth ? asked->second.width : width;
                changes.height = height = asked->second.mask & CWHeight ? asked->second.height : height;
                XConfigureWindow(display, window, static_cast<unsigned int>(asked->second.mask), &changes);
                // A request for stacking alone leaves an entry with an empty mask, which does not
                // count as configured. This is read before the erase, which ends the iterator's
                // validity.
                configured = asked->second.mask != 0;
                m_Asked.erase(asked);
            }
            const Window frame = XCreateSimpleWindow(display, root, 0, 0, static_cast<unsigned int>(width),
                                                     static_cast<unsigned int>(height), 0, 0, 0);
            // After the reparenting the window is no child of the root any more, so the root's
            // selection would miss its requests and its unmapping. Selecting on the frame first
            // leaves no gap.
            XSelectInput(display, frame, SubstructureRedirectMask | SubstructureNotifyMask);
            XReparentWindow(display, window, frame, 0, 0);
            m_Frames[window] = {frame, x, y, false};
            steps.push_back({window, configured});
            break;
        }
        case UnmapNotify:
            // Unmaps of windows that have no entry, such as the frames themselves, do nothing in
            // GiveBack.
            GiveBack(event.xunmap.window);
            break;
        case DestroyNotify: {
            // A mapped window that is destroyed reports an unmap first, so GiveBack has normally
            // dropped its entry already. What is left here is a window destroyed before it was
            // mapped: only its frame has to go, as there is nothing to reparent.
            m_Asked.erase(event.xdestroywindow.window);
            const auto framed = m_Frames.find(event.xdestroywindow.window);
            if (framed != m_Frames.end()) {
                XDestroyWindow(display, framed->second.frame);
                m_Frames.erase(framed);
            }
            break;
        }
        default:
            break;
        }
    }
    XSync(display, False);
    return steps;
}

void XDriver::PlaceFrame(unsigned long window)
{
    const auto framed = m_Frames.find(window);
    if (framed == m_Frames.end() || framed->second.placed)
        return;
    Display* display = Dpy(m_pDisplay);
    const ErrorsIgnored ignored(display);
    Frame& frame = framed->second;
    // Set at once, so a second call neither moves nor maps anything again.
    frame.placed = true;
    // The frame is moved while still unmapped and is mapped last, so the window first becomes
    // viewable at its final place. The place includes any change asked for since the first step.
    XMoveWindow(display, frame.frame, frame.x, frame.y);
    XMapWindow(display, window);
    XMapWindow(display, frame.frame);
    XSync(display, False);
}

void XDriver::GiveBack(unsigned long window)
{
    const auto framed = m_Frames.find(window);
    if (framed == m_Frames.end())
        return;
    Display* display = Dpy(m_pDisplay);
    // A copy, because the erase destroys the entry while its values are still needed. With the
    // entry gone, a later map request starts again with the first step.
    const Frame frame = framed->second;
    m_Frames.erase(framed);
    // Must come before the frame is destroyed, since destroying a window destroys its children
    // too. The window may be gone already; that error is swallowed by the ErrorsIgnored of
    // ServeWindowManagement, the caller.
    XReparentWindow(display, window, DefaultRootWindow(display), frame.x, frame.y);
    XDestroyWindow(display, frame.frame);
}
