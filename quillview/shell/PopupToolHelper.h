// The mix-in of the pop-up tool panels (PTZ control, talkback, backup by time), which are
// top-level windows: the main window hides them with itself and shows them again with itself.
// Also the one placement rule of the panels that open where the mouse or a button puts them.
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

class PopupToolHelper
{
public:
    PopupToolHelper() : m_bHiddenByMainWindow(false) {}
    virtual ~PopupToolHelper() {}

    // Moves a top-level panel just as far as it takes for its frame to lie inside the available
    // area of the screen its top-left corner is on: up or left from the lower and right edges,
    // down or right from beyond the upper and left ones; where it lies inside, it stays. A panel
    // larger than that area keeps its top-left corner (its title) on the screen.
    static void KeepOnScreen(QWidget* panel)
    {
        QRect frame = panel->frameGeometry();
        QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
        if (!screen)
            screen = panel->screen();
        if (!screen)
            return;
        frame = MovedInside(frame, screen->availableGeometry());
        if (frame.topLeft() != panel->frameGeometry().topLeft())
            panel->move(frame.topLeft());
    }

    // The frame moved as KeepOnScreen moves a panel's, inside the area.
    static QRect MovedInside(QRect frame, const QRect& area)
    {
        if (frame.right() > area.right())
            frame.moveRight(area.right());
        if (frame.bottom() > area.bottom())
            frame.moveBottom(area.bottom());
        if (frame.left() < area.left())
            frame.moveLeft(area.left());
        if (frame.top() < area.top())
            frame.moveTop(area.top());
        return frame;
    }

    bool m_bHiddenByMainWindow;
};
