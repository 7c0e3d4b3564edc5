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
