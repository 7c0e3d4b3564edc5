// The current size of a native view (an X11 window id passed as void*), asked of the X server
// on the program's own connection (shell/XServerConnection), so any thread may ask. False
// without a display or for an id that names no window.
#pragma once

class CNativeViewSize
{
public:
    static bool Get(void* view, int& width, int& height);
};
