/*
 * Reads a fixed list of X windows and reduces each to a picture flag and a sum of its sampled
 * pixels. Read passes every window to ReadCell, and Moving compares two results index by index, so
 * both must come from the same list. All readings use the connection opened in the constructor, so
 * IsOpen has to hold before Read is called.
 */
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
    // Xlib keeps one error handler for the whole process, and its default one ends the program, so
    // a failed request would otherwise stop the run.
    XSetErrorHandler(IgnoreError);
}

CCellReader::~CCellReader()
{
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
}

std::vector<CCellReader::Cell> CCellReader::Read()
{
    std::vector<Cell> cells;
    for (unsigned long window : m_Windows)
        cells.push_back(ReadCell(window));
    return cells;
}

int CCellReader::Moving(const std::vector<Cell>& before, const std::vector<Cell>& after)
{
    int moving = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i].picture && after[i].picture && before[i].sum != after[i].sum)
            ++moving;
    return moving;
}

CCellReader::Cell CCellReader::ReadCell(unsigned long window)
{
    Cell cell;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_pDisplay, window, &attributes)
        || attributes.map_state != IsViewable || attributes.width < 16 || attributes.height < 16)
        return cell;
    // The border of the cell (its frame and the selection mark) is left out.
    const int margin = 4;
    XImage* image = XGetImage(m_pDisplay, window, margin, margin,
                              static_cast<unsigned int>(attributes.width - 2 * margin),
                              static_cast<unsigned int>(attributes.height - 2 * margin), AllPlanes,
                              ZPixmap);
    if (!image)
        return cell;
    std::unordered_set<unsigned long> colours;
    long dark = 0, all = 0;
    for (int y = 0; y < image->height; y += 2)
        for (int x = 0; x < image->width; x += 2) {
            const unsigned long p = XGetPixel(image, x, y);
            colours.insert(p & 0xFFFFFF);
            // Multiplying before adding makes the sum depend on the order of the pixels: the same
            // colours moved elsewhere normally change it. Overflow simply wraps.
            cell.sum = cell.sum * 31 + (p & 0xFFFFFF);
            ++all;
            const unsigned long r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r < 40 && g < 40 && b < 45)
                ++dark;
        }
    XDestroyImage(image);
    // Exactly half dark still passes: of 400 samples, 200 dark ones are accepted and 201 are not.
    cell.picture = colours.size() >= 100 && all > 0 && dark * 2 <= all;
    return cell;
}
