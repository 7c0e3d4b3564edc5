#include "CGLVideoDisplay.h"

#include "CDecodeFrame.h"
#include "CVideoSurface.h"

#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// How often a shown window is asked whether it can still be seen: it gets no event when a
// window it lies in is hidden.
const long long kViewableCheckMs = 500;

// What the events of the connection told about a followed window.
struct WindowState {
    unsigned long since; // request that started following it: older events are of another
                         // window that had the same id
    bool mapped;
    bool gone;
    unsigned long long changes; // counts every change, so a display sees that one happened
};

// The connection to the X server, shared by every display of the process and closed by the
// last one that used it; the windows the displays follow, whose events any display may read
// from the connection.
std::mutex g_connectionMutex;
Display* g_pConnection = nullptr;
int g_iConnectionUsers = 0;
std::map<Window, WindowState> g_windows;

// X errors on the library's connection (a window the program destroyed while it was still
// shown, a view that is no window or has no GLX configuration) must not end the process: Xlib's
// default handler exits. The latest failed request is kept so that requests can be checked;
// errors on other connections go to the handler that was there before.
std::atomic<Display*> g_ownConnection{nullptr};
std::atomic<unsigned long> g_lastErrorSerial{0};
XErrorHandler g_previousHandler = nullptr;
bool g_handlerInstalled = false;

int OnXError(Display* display, XErrorEvent* event)
{
    if (display == g_ownConnection.load()) {
        unsigned long seen = g_lastErrorSerial;
        while (event->serial > seen && !g_lastErrorSerial.compare_exchange_weak(seen, event->serial)) {
        }
        return 0;
    }
    return g_previousHandler ? g_previousHandler(display, event) : 0;
}

// Whether the requests sent on the connection from its construction on failed. Errors of
// earlier requests (a window destroyed by the program before a request about it reached the
// server) do not count.
class CRequestCheck
{
public:
    explicit CRequestCheck(Display* display) : m_pDisplay(display), m_first(NextRequest(display))
    {}
    bool Failed() const
    {
        XSync(m_pDisplay, False);
        return g_lastErrorSerial.load() >= m_first;
    }

private:
    Display* m_pDisplay;
    unsigned long m_first;
};

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Display* OpenConnection()
{
    std::lock_guard<std::mutex> lock(g_connectionMutex);
    if (!g_pConnection) {
        // Drawing threads of several displays share the connection.
        XInitThreads();
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return nullptr;
        int errorBase = 0, eventBase = 0;
        if (!glXQueryExtension(display, &errorBase, &eventBase)) {
            XCloseDisplay(display);
            return nullptr;
        }
        // Serials start anew with each connection.
        g_lastErrorSerial = 0;
        g_ownConnection = display;
        if (!g_handlerInstalled) {
            g_previousHandler = XSetErrorHandler(&OnXError);
            g_handlerInstalled = true;
        }
        g_pConnection = display;
    }
    ++g_iConnectionUsers;
    return g_pConnection;
}

// Every GLX window and context of the caller on the connection must be gone: closing it ends
// the renderer (its screen and threads) of this connection.
void CloseConnection()
{
    std::lock_guard<std::mutex> lock(g_connectionMutex);
    if (!g_pConnection || --g_iConnectionUsers > 0)
        return;
    g_windows.clear();
    XCloseDisplay(g_pConnection);
    g_ownConnection = nullptr;
    g_pConnection = nullptr;
}

// Reads every event waiting on the connection into the followed windows' states.
void ReadWindowEvents(Display* display)
{
    std::lock_guard<std::mutex> lock(g_connectionMutex);
    while (XEventsQueued(display, QueuedAfterReading) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        auto it = g_windows.find(event.xany.window);
        if (it == g_windows.end())
            continue;
        WindowState& state = it->second;
        if (event.xany.serial < state.since)
            continue;
        switch (event.type) {
        case MapNotify:
            // Viewable only when the windows it lies in are shown too: a visibility event
            // follows when it is.
            break;
        case UnmapNotify:
            state.mapped = false;
            break;
        case VisibilityNotify:
            // Sent when it becomes viewable (also when a window it lies in is shown). A
            // covered window is still drawn: with backing store or a compositor its content
            // shows all the same.
            state.mapped = true;
            break;
        case DestroyNotify:
            state.gone = true;
            break;
        default:
            continue;
        }
        ++state.changes;
    }
}

// The renderer's driver, loaded by GLX when the connection's first screen is set up, stays
// loaded for the rest of the process. Closing the connection would otherwise unload it: the
// next connection would load it again (LLVM set-up included), and its one-time allocations,
// referenced only from its own data, would be left behind unreachable.
void KeepDriverLoaded()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::vector<std::string> drivers;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                const std::string name = info->dlpi_name ? info->dlpi_name : "";
                const std::string suffix = "_dri.so";
                if (name.size() > suffix.size() &&
                    name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                    static_cast<std::vector<std::string>*>(data)->push_back(name);
                return 0;
            },
            &drivers);
        // Loads nothing: marks what is loaded as never to be unloaded.
        for (const std::string& driver : drivers)
            dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    });
}

Display* AsX(void* display)
{
    return static_cast<Display*>(display);
}

GLXContext AsContext(void* context)
{
    return static_cast<GLXContext>(context);
}

// The pixel format of a port's drawing: 8-bit colour, double buffered, drawn into windows.
// Video needs no depth or stencil buffer; asking for them would refuse the plain visuals that
// ordinary widgets' windows have.
const int kConfigAttributes[] = {GLX_DRAWABLE_TYPE,
                                 GLX_WINDOW_BIT,
                                 GLX_RENDER_TYPE,
                                 GLX_RGBA_BIT,
                                 GLX_X_RENDERABLE,
                                 True,
                                 GLX_DOUBLEBUFFER,
                                 True,
                                 GLX_RED_SIZE,
                                 8,
                                 GLX_GREEN_SIZE,
                                 8,
                                 GLX_BLUE_SIZE,
                                 8,
                                 None};

} // namespace

CGLVideoDisplay::CGLVideoDisplay() : m_pXDisplay(nullptr), m_bOpenTried(false), m_nextCheck(0) {}

CGLVideoDisplay::~CGLVideoDisplay()
{
    CloseDisplay();
}

bool CGLVideoDisplay::Initial()
{
    return true;
}

void CGLVideoDisplay::Quit()
{
    CloseDisplay();
}

bool CGLVideoDisplay::HasCurrentContext()
{
    return glXGetCurrentContext() != nullptr;
}

bool CGLVideoDisplay::OpenDisplay()
{
    if (m_bOpenTried)
        return m_pXDisplay != nullptr;
    m_bOpenTried = true;
    m_pXDisplay = OpenConnection();
    return m_pXDisplay != nullptr;
}

void CGLVideoDisplay::CloseDisplay()
{
    if (m_pXDisplay) {
        // Contexts after the GLX windows (released with their ports), the connection last.
        for (CGLContextSlot* slot : m_pool) {
            glXDestroyContext(AsX(m_pXDisplay), AsContext(slot->context));
            delete slot;
        }
        m_pool.clear();
        XSync(AsX(m_pXDisplay), False);
        CloseConnection();
    }
    m_pXDisplay = nullptr;
    m_bOpenTried = false;
}

bool CGLVideoDisplay::ChooseConfig(unsigned long window, void*& config)
{
    // GLX draws into a window only with a configuration of the window's own visual.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(AsX(m_pXDisplay), window, &attributes))
        return false;
    const VisualID visual = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(AsX(m_pXDisplay), XScreenNumberOfScreen(attributes.screen),
                                             kConfigAttributes, &count);
    if (!configs)
        return false;
    config = nullptr;
    for (int i = 0; i < count && !config; ++i) {
        int id = 0;
        if (glXGetFBConfigAttrib(AsX(m_pXDisplay), configs[i], GLX_VISUAL_ID, &id) == Success &&
            static_cast<VisualID>(id) == visual)
            config = configs[i];
    }
    XFree(configs);
    KeepDriverLoaded();
    return config != nullptr;
}

CGLVideoDisplay::CGLContextSlot* CGLVideoDisplay::TakeContext(void* config)
{
    for (CGLContextSlot* slot : m_pool) {
        if (slot->config == config) {
            ++slot->iUsers;
            return slot;
        }
    }
    GLXContext context = glXCreateNewContext(AsX(m_pXDisplay), static_cast<GLXFBConfig>(config),
                                             GLX_RGBA_TYPE, nullptr, True);
    if (!context)
        return nullptr;
    CGLContextSlot* slot = new CGLContextSlot();
    slot->context = context;
    slot->config = config;
    slot->iUsers = 1;
    m_pool.push_back(slot);
    return slot;
}

bool CGLVideoDisplay::RegisterPort(_tag_port_display& record)
{
    record.iWidth = record.iHeight = 0;
    record.pContext = nullptr;
    record.drawable = 0;
    record.bMapped = record.bGone = false;
    record.llNextCheck = 0;
    if (!OpenDisplay())
        return false;
    Display* display = AsX(m_pXDisplay);
    const Window window = static_cast<Window>(reinterpret_cast<std::uintptr_t>(record.view));
    // Followed from before its state is read, so that no change falls in between.
    {
        std::lock_guard<std::mutex> lock(g_connectionMutex);
        g_windows[window] = WindowState{NextRequest(display), false, false, 0};
    }
    const CRequestCheck check(display);
    XSelectInput(display, window, StructureNotifyMask | VisibilityChangeMask);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || check.Failed()) {
        std::lock_guard<std::mutex> lock(g_connectionMutex);
        g_windows.erase(window);
        return false;
    }
    record.iWidth = attributes.width;
    record.iHeight = attributes.height;
    record.bMapped = attributes.map_state == IsViewable;
    record.llNextCheck = NowMs() + kViewableCheckMs;

    void* config = nullptr;
    if (!ChooseConfig(window, config))
        return false;
    const CRequestCheck created(display);
    const GLXWindow drawable =
        glXCreateWindow(display, static_cast<GLXFBConfig>(config), window, nullptr);
    if (!drawable || created.Failed()) {
        if (drawable)
            glXDestroyWindow(display, drawable);
        return false;
    }
    CGLContextSlot* slot = TakeContext(config);
    if (!slot) {
        glXDestroyWindow(display, drawable);
        return false;
    }
    record.drawable = drawable;
    record.pContext = slot;
    return true;
}

void CGLVideoDisplay::ReleasePortDisplay(_tag_port_display& record)
{
    if (record.pFrame) {
        record.pFrame->Release();
        record.pFrame = nullptr;
    }
    if (record.pSurface) {
        if (record.pContext)
            record.pSurface->TakeGLNames(record.pContext->staleTextures);
        delete record.pSurface;
        record.pSurface = nullptr;
    }
    if (m_pXDisplay) {
        const Window window = static_cast<Window>(reinterpret_cast<std::uintptr_t>(record.view));
        bool gone = true;
        {
            std::lock_guard<std::mutex> lock(g_connectionMutex);
            auto it = g_windows.find(window);
            if (it != g_windows.end()) {
                gone = it->second.gone;
                g_windows.erase(it);
            }
        }
        // The window is the program's: it keeps its events for other listeners.
        if (!gone && !record.bGone)
            XSelectInput(AsX(m_pXDisplay), window, NoEventMask);
        if (record.drawable)
            glXDestroyWindow(AsX(m_pXDisplay), record.drawable);
        // The program keeps the window and paints it again on its own connection: every picture
        // sent here must reach the server first, or one could land on top of that paint.
        XSync(AsX(m_pXDisplay), False);
    }
    record.drawable = 0;
    if (record.pContext) {
        --record.pContext->iUsers;
        record.pContext = nullptr;
    }
}

void CGLVideoDisplay::FollowWindows(const std::vector<_tag_port_display*>& records)
{
    if (!m_pXDisplay)
        return;
    Display* display = AsX(m_pXDisplay);
    ReadWindowEvents(display);
    const long long now = NowMs();
    // At most one question to the server per tick (each waits for its answer), taking the
    // ports in turn.
    bool asked = false;
    const size_t count = records.size();
    for (size_t n = 0; n < count; ++n) {
        const size_t index = (m_nextCheck + n) % count;
        _tag_port_display* record = records[index];
        if (!record->pContext)
            continue;
        const bool wasVisible = IsVisible(*record);
        const Window window = static_cast<Window>(reinterpret_cast<std::uintptr_t>(record->view));
        {
            std::lock_guard<std::mutex> lock(g_connectionMutex);
            auto it = g_windows.find(window);
            if (it != g_windows.end() && it->second.changes) {
                record->bMapped = it->second.mapped;
                record->bGone = it->second.gone;
                it->second.changes = 0;
            }
        }
        if (!asked && !record->bGone && now >= record->llNextCheck) {
            asked = true;
            m_nextCheck = index + 1;
            record->llNextCheck = now + kViewableCheckMs;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, window, &attributes)) {
                record->bMapped = attributes.map_state == IsViewable;
            } else {
                record->bGone = true;
            }
        }
        // Seen again: the last picture with everything on it.
        if (!wasVisible && IsVisible(*record))
            record->bDirty = true;
    }
}

void CGLVideoDisplay::DeleteStaleNames(CGLContextSlot& slot)
{
    if (!slot.staleTextures.empty())
        glDeleteTextures(static_cast<GLsizei>(slot.staleTextures.size()),
                         slot.staleTextures.data());
    slot.staleTextures.clear();
}

bool CGLVideoDisplay::EnterOpenGL(_tag_port_display& record)
{
    if (!CanDraw(record) || record.bGone)
        return false;
    Display* display = AsX(m_pXDisplay);
    if (!glXMakeContextCurrent(display, record.drawable, record.drawable,
                               AsContext(record.pContext->context)))
        return false;
    if (!record.bSwapIntervalSet) {
        // A buffer swap never waits for the screen.
        if (epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_EXT_swap_control"))
            glXSwapIntervalEXT(display, record.drawable, 0);
        else if (epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_swap_control"))
            glXSwapIntervalMESA(0);
        record.bSwapIntervalSet = true;
    }
    DeleteStaleNames(*record.pContext);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, record.iWidth, 0.0, record.iHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, record.iWidth, record.iHeight);
    return true;
}

void CGLVideoDisplay::LeaveOpenGL(_tag_port_display& record)
{
    glXSwapBuffers(AsX(m_pXDisplay), record.drawable);
    glXMakeContextCurrent(AsX(m_pXDisplay), None, None, nullptr);
}
