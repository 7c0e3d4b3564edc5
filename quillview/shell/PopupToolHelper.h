// The mix-in of the pop-up tool panels (PTZ control, talkback, backup by time), which are
// top-level windows: the main window hides them with itself and shows them again with itself.
#pragma once

class PopupToolHelper
{
public:
    PopupToolHelper() : m_bHiddenByMainWindow(false) {}
    virtual ~PopupToolHelper() {}

    bool m_bHiddenByMainWindow;
};
