// libMantle: the window helpers of the program on X11 through Qt, and the free space of a file
// system. The library keeps no state of its own: what it sets lives in the widgets.
//
// `view` is a widget's native handle as QWidget::winId() returns it (the X11 window id); the
// functions act on that widget's top-level window. A handle that names no widget of this
// process is ignored (false for the query).
//
// Threads: the window functions and cleanVideoDisplayWnd on the GUI thread only;
// getFileSystemFreeSize from any thread.
#pragma once

#include "mantle_global.h"

class QWidget;

extern "C" {

// Allows the window to go full screen: sets the window's "fullScreenPrimary" property. Twice
// leaves it set.
MANTLE_API void enableMacWindowFullScreen(long view);
// Clears that property (never sets it). Twice leaves it clear.
MANTLE_API void disableMacWindowFullScreen(long view);
// Switches the window between full screen and its earlier state (Qt::WindowFullScreen).
MANTLE_API void toggleMacWindowFullScreen(long view);
// True while the window's state holds Qt::WindowFullScreen.
MANTLE_API bool isMacWindowFullScreen(long view);

// Free bytes of the file system that holds path (UTF-8), as an unprivileged user may use them
// (statvfs: available blocks times fragment size); 0 when the path is null or its file system
// cannot be asked. Any thread.
MANTLE_API unsigned long long getFileSystemFreeSize(char* path);

// Gives a native widget a new native X11 window, dropping whatever was drawn into the old one
// (the media library has let go of it by then); the widget keeps its place, size and
// visibility, its ancestors stay as they are. A null widget or one without a native window:
// nothing.
MANTLE_API void cleanVideoDisplayWnd(QWidget* widget);

} // extern "C"
