/*
 * Hooks into the application's native events to count key presses without consuming them.
 */
#include "ServerKeyPresses.h"

#include <QByteArray>
#include <QCoreApplication>

#include <xcb/xcb.h>

ServerKeyPresses::ServerKeyPresses() { QCoreApplication::instance()->installNativeEventFilter(this); }

ServerKeyPresses::~ServerKeyPresses() { QCoreApplication::instance()->removeNativeEventFilter(this); }

bool ServerKeyPresses::nativeEventFilter(const QByteArray& type, void* message, long*)
{
    // The top bit marks events sent by another client; masking it counts those too.
    if (type == "xcb_generic_event_t"
        && (static_cast<xcb_generic_event_t*>(message)->response_type & ~0x80) == XCB_KEY_PRESS)
        ++presses;
    return false;
}
