#include "CGLVideoDisplay.h"

#include "CDecodeFrame.h"
#include "CVideoSurface.h"

#include <X11/Xlib.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

// The connection to the X server and its EGL display, shared by every display of the
// process and kept until the process ends: each display (and each Initial after a Quit) would
// otherwise hold a connection of its own, and the X server serves a limited number.
std::mutex g_connectionMutex;
Display* g_pConnection = nullptr;
EGLDisplay g_eglConnection = EGL_NO_DISPLAY;

// X errors on our own connections (a window the program destroyed while it was still shown,
// a view that is no window) must not end the process: Xlib's default handler exits. Errors on
// other connections go to the handler that was there before.
std::mutex g_errorMutex;
std::vector<Display*> g_ownDisplays;
XErrorHandler g_previousHandler = nullptr;
bool g_handlerInstalled = false;

int OnXError(Display* display, XErrorEvent* event)
{
    {
        std::lock_guard<std::mutex> lock(g_errorMutex);
        if (std::find(g_ownDisplays.begin(), g_ownDisplays.end(), display) != g_ownDisplays.end())
            return 0;
    }
    return g_previousHandler ? g_previousHandler(display, event) : 0;
}

void AddOwnDisplay(Display* display)
{
    std::lock_guard<std::mutex> lock(g_errorMutex);
    g_ownDisplays.push_back(display);
    if (!g_handlerInstalled) {
        g_previousHandler = XSetErrorHandler(&OnXError);
        g_handlerInstalled = true;
    }
}

void RemoveOwnDisplay(Display* display)
{
    std::lock_guard<std::mutex> lock(g_errorMutex);
    g_ownDisplays.erase(std::remove(g_ownDisplays.begin(), g_ownDisplays.end(), display),
                        g_ownDisplays.end());
}

bool OpenConnection(Display*& x, EGLDisplay& egl)
{
    std::lock_guard<std::mutex> lock(g_connectionMutex);
    if (!g_pConnection) {
        // Drawing threads of several displays share the connection.
        XInitThreads();
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        AddOwnDisplay(display);
        EGLDisplay e = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(display));
        EGLint major = 0, minor = 0;
        if (e == EGL_NO_DISPLAY || !eglInitialize(e, &major, &minor)) {
            RemoveOwnDisplay(display);
            XCloseDisplay(display);
            return false;
        }
        g_pConnection = display;
        g_eglConnection = e;
    }
    x = g_pConnection;
    egl = g_eglConnection;
    return true;
}

Display* AsX(void* display)
{
    return static_cast<Display*>(display);
}

// The pixel format of a port's drawing: 8-bit colour, 16-bit depth, 8-bit stencil, double
// buffered window surfaces.
const EGLint kConfigAttributes[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT,   EGL_RED_SIZE,   8,
                                    EGL_GREEN_SIZE,   8,              EGL_BLUE_SIZE,
                                    8,                EGL_DEPTH_SIZE, 16,
                                    EGL_STENCIL_SIZE, 8,              EGL_NONE};

} // namespace

CGLVideoDisplay::CGLVideoDisplay()
    : m_pXDisplay(nullptr), m_eglDisplay(EGL_NO_DISPLAY), m_bOpenTried(false)
{
}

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

bool CGLVideoDisplay::OpenDisplay()
{
    if (m_bOpenTried)
        return m_eglDisplay != EGL_NO_DISPLAY;
    m_bOpenTried = true;
    Display* display = nullptr;
    EGLDisplay egl = EGL_NO_DISPLAY;
    if (!OpenConnection(display, egl))
        return false;
    m_pXDisplay = display;
    m_eglDisplay = egl;
    return true;
}

void CGLVideoDisplay::CloseDisplay()
{
    if (m_eglDisplay != EGL_NO_DISPLAY) {
        for (CGLContextSlot* slot : m_pool) {
            eglDestroyContext(m_eglDisplay, slot->context);
            delete slot;
        }
        m_pool.clear();
        // The shared connection stays for the next display.
        m_eglDisplay = EGL_NO_DISPLAY;
    }
    m_pXDisplay = nullptr;
    m_bOpenTried = false;
}

bool CGLVideoDisplay::ChooseConfig(unsigned long window, EGLConfig& config)
{
    EGLConfig configs[64];
    EGLint count = 0;
    if (!eglChooseConfig(m_eglDisplay, kConfigAttributes, configs, 64, &count) || count <= 0)
        return false;
    config = configs[0];
    // EGL draws into a window only with a configuration of the window's own visual.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(AsX(m_pXDisplay), window, &attributes))
        return true;
    const VisualID visual = XVisualIDFromVisual(attributes.visual);
    for (EGLint i = 0; i < count; ++i) {
        EGLint id = 0;
        if (eglGetConfigAttrib(m_eglDisplay, configs[i], EGL_NATIVE_VISUAL_ID, &id) &&
            static_cast<VisualID>(id) == visual) {
            config = configs[i];
            break;
        }
    }
    return true;
}

CGLVideoDisplay::CGLContextSlot* CGLVideoDisplay::TakeContext(EGLConfig config)
{
    for (CGLContextSlot* slot : m_pool) {
        if (slot->config == config) {
            ++slot->iUsers;
            return slot;
        }
    }
    eglBindAPI(EGL_OPENGL_API);
    EGLContext context = eglCreateContext(m_eglDisplay, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT)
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
    record.eglSurface = EGL_NO_SURFACE;
    if (!OpenDisplay())
        return false;
    const Window window = static_cast<Window>(reinterpret_cast<std::uintptr_t>(record.view));
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(AsX(m_pXDisplay), window, &attributes))
        return false;
    record.iWidth = attributes.width;
    record.iHeight = attributes.height;

    EGLConfig config;
    if (!ChooseConfig(window, config))
        return false;
    EGLSurface surface = eglCreateWindowSurface(
        m_eglDisplay, config, static_cast<EGLNativeWindowType>(window), nullptr);
    if (surface == EGL_NO_SURFACE)
        return false;
    CGLContextSlot* slot = TakeContext(config);
    if (!slot) {
        eglDestroySurface(m_eglDisplay, surface);
        return false;
    }
    record.eglSurface = surface;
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
    if (record.eglSurface != EGL_NO_SURFACE) {
        eglDestroySurface(m_eglDisplay, record.eglSurface);
        record.eglSurface = EGL_NO_SURFACE;
    }
    if (record.pContext) {
        --record.pContext->iUsers;
        record.pContext = nullptr;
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
    if (!CanDraw(record))
        return false;
    // The bound API is per thread: the context is an OpenGL one.
    eglBindAPI(EGL_OPENGL_API);
    if (!eglMakeCurrent(m_eglDisplay, record.eglSurface, record.eglSurface,
                        record.pContext->context))
        return false;
    if (!record.bSwapIntervalSet) {
        // A buffer swap never waits for the screen.
        eglSwapInterval(m_eglDisplay, 0);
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
    eglSwapBuffers(m_eglDisplay, record.eglSurface);
    eglMakeCurrent(m_eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // The picture leaves for the X server now, not with the next request.
    XFlush(AsX(m_pXDisplay));
}
