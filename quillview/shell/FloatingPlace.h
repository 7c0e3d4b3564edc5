// Where a view floated from the main window opens: at the mouse, moved left and up just as far as
// it takes for the window, with the frame a window manager puts round it, to lie whole on the
// screen that holds the mouse (its available area, as the pop-up panels keep to). A screen
// smaller than the window gets the window's top-left corner (its title bar) on its own top-left
// corner. At is the geometry alone; AtMouse gives it the cursor, the screens and the frame.
//
// Threads: the GUI thread (AtMouse reads the screens, the cursor and the X server); At anywhere.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

class QWidget;

class FloatingPlace
{
public:
    // The top-left corner of the window's inside (what a window's geometry gives), for a window
    // of `size` inside `frame`, opened at `mouse`, among the screens' areas (the first where none
    // holds the mouse; the mouse itself with no screen at all).
    static QPoint At(const QPoint& mouse, const QSize& size, const QMargins& frame,
                     const QVector<QRect>& screens);

    // At for the cursor and the available areas of this display's screens, the primary first.
    // A window not yet shown has no frame yet: the window manager will frame it as it framed
    // `framedLike`, by what the manager states on that window (none without a manager).
    static QPoint AtMouse(const QSize& size, const QWidget* framedLike);
};
