// The program's own connection to the X server, beside the toolkit's, for short questions and
// requests that the toolkit does not offer (a window's size from any thread, the input focus,
// a message to one of the program's windows). Opened on first use and kept for the process;
// xcb connections serve several threads.
#pragma once

#include <cstdint>

class QWindow;
struct xcb_connection_t;

class XServerConnection
{
public:
    // Null without a display, or where the display refused the connection.
    static xcb_connection_t* Get();
    // The program's window with that X id, among those the toolkit has made; null for another's.
    // GUI thread only.
    static QWindow* OwnWindow(std::uint32_t id);
};
