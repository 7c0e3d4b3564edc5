/*
 * Makes an X11 window filled with a known background colour and reads its pixels back, so that a
 * caller can tell what a play port drew. Read turns the server's image into a Picture, and the
 * Picture's methods count or average its pixels without asking the server again. Each Picture is a
 * copy of one moment, so two of them can be compared later.
 */
#include "CRoadWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace {

Display* X(void* display)
{
    return static_cast<Display*>(display);
}

// One colour channel as 0 to 255: for 0x11E95B a shift of 8 gives 0xE9, which is 233.
int Channel(std::uint32_t pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xFF);
}

} // namespace

long CRoadWindow::Picture::Background() const
{
    long count = 0;
    for (std::uint32_t p : pixels)
        count += p == BACKGROUND ? 1 : 0;
    return count;
}

long CRoadWindow::Picture::Changed(const Picture& other) const
{
    // Pictures of different sizes have no matching pixels, so the whole of this one counts as
    // changed.
    if (other.pixels.size() != pixels.size())
        return static_cast<long>(pixels.size());
    // Scaling may round a colour differently from one draw to the next.
    const int noise = 8;
    long count = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t a = pixels[i];
        const std::uint32_t b = other.pixels[i];
        for (int shift : {16, 8, 0}) {
            // The difference must exceed 8: 0x10 against 0x18 is still noise, 0x10 against 0x19
            // counts. The break keeps a pixel from counting once for each channel.
            if (std::abs(Channel(a, shift) - Channel(b, shift)) > noise) {
                ++count;
                break;
            }
        }
    }
    return count;
}

void CRoadWindow::Picture::Mean(double& r, double& g, double& b) const
{
    double sum[3] = {0, 0, 0};
    for (std::uint32_t p : pixels) {
        sum[0] += Channel(p, 16);
        sum[1] += Channel(p, 8);
        sum[2] += Channel(p, 0);
    }
    // An empty picture is divided by 1, which gives means of 0 instead of a division by zero.
    const double n = pixels.empty() ? 1.0 : static_cast<double>(pixels.size());
    r = sum[0] / n;
    g = sum[1] / n;
    b = sum[2] / n;
}

CRoadWindow::CRoadWindow(void* display, int x, int y, int width, int height)
    : m_pDisplay(display), m_window(0), m_iWidth(width), m_iHeight(height)
{
    Display* d = X(m_pDisplay);
    const int screen = DefaultScreen(d);
    XColor colour = {};
    // X colours have 16 bits a channel. Multiplying by 0x101 repeats the byte, so 0x11 becomes
    // 0x1111 and 0xFF the full 0xFFFF.
    colour.red = static_cast<unsigned short>(((BACKGROUND >> 16) & 0xFF) * 0x101);
    colour.green = static_cast<unsigned short>(((BACKGROUND >> 8) & 0xFF) * 0x101);
    colour.blue = static_cast<unsigned short>((BACKGROUND & 0xFF) * 0x101);
    colour.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(d, DefaultColormap(d, screen), &colour);
    // The server itself fills the window with this background pixel, so places that no one draws
    // on keep the colour.
    m_window = XCreateSimpleWindow(d, RootWindow(d, screen), x, y, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, 0, colour.pixel);
    XMapWindow(d, m_window);
    // The port asks the server for the window's size: it must exist there first.
    XSync(d, False);
}

CRoadWindow::~CRoadWindow()
{
    XDestroyWindow(X(m_pDisplay), m_window);
    // The window is gone on the server when the destructor returns, not merely queued for removal.
    XSync(X(m_pDisplay), False);
}

void* CRoadWindow::View() const
{
    // This is the X window id carried in a pointer, not an address; it must not be dereferenced.
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_window));
}

CRoadWindow::Picture CRoadWindow::Read() const
{
    Picture picture;
    XImage* image = XGetImage(X(m_pDisplay), m_window, 0, 0, static_cast<unsigned>(m_iWidth),
                              static_cast<unsigned>(m_iHeight), AllPlanes, ZPixmap);
    if (!image)
        return picture;
    picture.width = m_iWidth;
    picture.height = m_iHeight;
    picture.pixels.resize(static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight));
    for (int y = 0; y < m_iHeight; ++y) {
        for (int x = 0; x < m_iWidth; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // The shifts fit a visual with the masks 0xFF0000, 0xFF00 and 0xFF, where each value
            // comes out as 0 to 255.
            const std::uint32_t r = static_cast<std::uint32_t>((p & image->red_mask) >> 16);
            const std::uint32_t g = static_cast<std::uint32_t>((p & image->green_mask) >> 8);
            const std::uint32_t b = static_cast<std::uint32_t>(p & image->blue_mask);
            // Rows lie one after another: at width 320 the pixel x = 5, y = 2 has index 2 * 320 +
            // 5 = 645.
            picture.pixels[static_cast<size_t>(y) * m_iWidth + x] = (r << 16) | (g << 8) | b;
        }
    }
    XDestroyImage(image);
    return picture;
}
