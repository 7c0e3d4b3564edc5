// What the X server knows of a window, asked over a connection of its own (kept apart from the
// test sources: Xlib's macros clash with GoogleTest's names).
#pragma once

enum XWindowState
{
    XWINDOW_MISSING = -1, // no such window
    XWINDOW_UNMAPPED = 0,
    XWINDOW_UNVIEWABLE = 1,
    XWINDOW_VIEWABLE = 2,
    XWINDOW_NO_DISPLAY = -2,
};

XWindowState QueryXWindow(unsigned long window);

// The atom of that name on the X server (0 without a display).
unsigned long InternXAtom(const char* name);

// Writes the property of that name on the window over a connection of its own, and waits until
// the server has done it. The window's owner gets a notice of it after the notices of every
// change the server made before. False without a display or window.
bool MarkXWindow(unsigned long window, const char* property);
