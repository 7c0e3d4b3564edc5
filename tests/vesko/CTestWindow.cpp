#include "CTestWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace {
Display* X(void* display)
{
    return static_cast<Display*>(display);
}
} // namespace

CTestWindow::CTestWindow(int width, int height, bool nested)
    : m_pDisplay(nullptr), m_parent(0), m_window(0), m_iWidth(width), m_iHeight(height)
{
    // The X server resets when its last client leaves and refuses connections meanwhile. The
    // library closes its connection in its last Quit and every window has a connection of its
    // own, so one connection kept for the process keeps the server up between tests.
    static Display* const keepServer = XOpenDisplay(nullptr);
    (void)keepServer;
    m_pDisplay = XOpenDisplay(nullptr);
    if (!m_pDisplay)
        return;
    Display* d = X(m_pDisplay);
    const int screen = DefaultScreen(d);
    XColor colour = {};
    colour.red = static_cast<unsigned short>(BACKGROUND.r * 257);
    colour.green = static_cast<unsigned short>(BACKGROUND.g * 257);
    colour.blue = static_cast<unsigned short>(BACKGROUND.b * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(d, DefaultColormap(d, screen), &colour);
    // Tests running side by side share the X server and their windows overlap: the window
    // keeps what is drawn into it even where another covers it, and reads back as its own.
    XSetWindowAttributes attributes = {};
    attributes.background_pixel = colour.pixel;
    attributes.backing_store = Always;
    Window parent = RootWindow(d, screen);
    if (nested) {
        m_parent = XCreateWindow(d, parent, 0, 0, width, height, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWBackPixel | CWBackingStore, &attributes);
        XMapWindow(d, m_parent);
        parent = m_parent;
    }
    m_window = XCreateWindow(d, parent, 0, 0, width, height, 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWBackPixel | CWBackingStore, &attributes);
    XMapWindow(d, m_window);
    XSync(d, False);
}

CTestWindow::~CTestWindow()
{
    if (!m_pDisplay)
        return;
    XDestroyWindow(X(m_pDisplay), m_window);
    if (m_parent)
        XDestroyWindow(X(m_pDisplay), m_parent);
    XCloseDisplay(X(m_pDisplay));
}

void CTestWindow::Show(bool shown)
{
    if (shown)
        XMapWindow(X(m_pDisplay), m_window);
    else
        XUnmapWindow(X(m_pDisplay), m_window);
    XSync(X(m_pDisplay), False);
}

void CTestWindow::ShowParent(bool shown)
{
    if (!m_parent)
        return;
    if (shown)
        XMapWindow(X(m_pDisplay), m_parent);
    else
        XUnmapWindow(X(m_pDisplay), m_parent);
    XSync(X(m_pDisplay), False);
}

void CTestWindow::Clear()
{
    XClearWindow(X(m_pDisplay), m_window);
    XSync(X(m_pDisplay), False);
}

bool CTestWindow::Read()
{
    XImage* image =
        XGetImage(X(m_pDisplay), m_window, 0, 0, m_iWidth, m_iHeight, AllPlanes, ZPixmap);
    if (!image)
        return false;
    m_pixels.resize(static_cast<size_t>(m_iWidth) * m_iHeight);
    for (int y = 0; y < m_iHeight; ++y)
        for (int x = 0; x < m_iWidth; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            m_pixels[static_cast<size_t>(y) * m_iWidth + x] = {
                static_cast<int>((p & image->red_mask) >> 16),
                static_cast<int>((p & image->green_mask) >> 8),
                static_cast<int>(p & image->blue_mask)};
        }
    XDestroyImage(image);
    return true;
}

bool CTestWindow::WaitDrawn()
{
    // The picture travels on another connection: wait for its arrival, not for a time (a
    // minute at most, against hanging).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() <= deadline) {
        if (!Read())
            return false;
        // A picture may hold the colour here and there; a frame on its way leaves whole bands.
        size_t background = 0;
        for (const Rgb& p : m_pixels)
            background += p.r == BACKGROUND.r && p.g == BACKGROUND.g && p.b == BACKGROUND.b;
        if (background * 200 < m_pixels.size())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

CTestWindow::Rgb CTestWindow::Pixel(int x, int y) const
{
    return m_pixels[static_cast<size_t>(y) * m_iWidth + x];
}
