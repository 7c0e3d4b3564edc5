/*
 * Asks the X server about a window, or marks it, over a short-lived connection for each call. The
 * two window functions swap in RecordXError, so a bad window id becomes a return value; Xlib's
 * default handler would end the process.
 */
#include "XWindowProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{

// Xlib's error handler is process-wide and takes no user pointer, hence a global. Calls must not
// overlap between threads.
int g_xError = 0;

int RecordXError(Display*, XErrorEvent* event)
{
    g_xError = event->error_code;
    return 0;
}

} // namespace

XWindowState QueryXWindow(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return XWINDOW_NO_DISPLAY;
    XErrorHandler previous = XSetErrorHandler(RecordXError);
    g_xError = 0;
    XWindowAttributes attributes;
    const Status ok = XGetWindowAttributes(display, window, &attributes);
    // Brings in outstanding errors while RecordXError is still installed.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    if (!ok || g_xError != 0)
        return XWINDOW_MISSING;
    // The enum's values 0 to 2 equal Xlib's IsUnmapped, IsUnviewable and IsViewable.
    return static_cast<XWindowState>(attributes.map_state);
}

bool MarkXWindow(unsigned long window, const char* property)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XErrorHandler previous = XSetErrorHandler(RecordXError);
    g_xError = 0;
    const Atom atom = XInternAtom(display, property, False);
    const unsigned char mark = 1;
    XChangeProperty(display, window, atom, XA_CARDINAL, 8, PropModeReplace, &mark, 1);
    // XChangeProperty has no reply, so a missing window shows only here.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return g_xError == 0;
}

unsigned long InternXAtom(const char* name)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    const Atom atom = XInternAtom(display, name, False);
    XCloseDisplay(display);
    return atom;
}
