#include "CCellReader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unordered_set>
#include <utility>

namespace {

// A cell's window that is not viewable makes XGetImage fail; the failure is its answer.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

} // namespace

CCellReader::CCellReader(std::vector<unsigned long> windows)
    : m_pDisplay(XOpenDisplay(nullptr)), m_Windows(std::move(windows))
{
    XSetErrorHandler(IgnoreError);
}

CCellReader::~CCellReader()
{
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
}

std::vector<bool> CCellReader::Read()
{
    std::vector<bool> shows;
    for (unsigned long window : m_Windows)
        shows.push_back(ShowsPicture(window));
    return shows;
}

bool CCellReader::ShowsPicture(unsigned long window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_pDisplay, window, &attributes)
        || attributes.map_state != IsViewable || attributes.width < 16 || attributes.height < 16)
        return false;
    // The border of the cell (its frame and the selection mark) is left out.
    const int margin = 4;
    XImage* image = XGetImage(m_pDisplay, window, margin, margin,
                              static_cast<unsigned int>(attributes.width - 2 * margin),
                              static_cast<unsigned int>(attributes.height - 2 * margin), AllPlanes,
                              ZPixmap);
    if (!image)
        return false;
    std::unordered_set<unsigned long> colours;
    long dark = 0, all = 0;
    for (int y = 0; y < image->height; y += 2)
        for (int x = 0; x < image->width; x += 2) {
            const unsigned long p = XGetPixel(image, x, y);
            colours.insert(p & 0xFFFFFF);
            ++all;
            const unsigned long r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r < 40 && g < 40 && b < 45)
                ++dark;
        }
    XDestroyImage(image);
    return colours.size() >= 100 && all > 0 && dark * 2 <= all;
}
