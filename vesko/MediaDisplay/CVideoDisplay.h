// The drawing of a shown port: display rectangle, picture, the caller's drawing, state
// pictures and text, in that order, on the back-end's context; and the state-picture registry
// shared by every port.
#pragma once

#include "CGLVideoDisplay.h"

#include <map>
#include <string>

class CVideoDisplay : public CGLVideoDisplay
{
public:
    typedef void (*DISPLAY_RECT_HOOK)(_tag_port_display& record);

    // hook: fits the display rectangle to the picture (the aspect rule).
    explicit CVideoDisplay(DISPLAY_RECT_HOOK hook);

    void Quit() override;

    // The whole view, then the aspect rule.
    void UpdateDisplayRect(_tag_port_display& record);
    // Draws the port once with everything on it; false when it cannot be drawn.
    bool PortVideoProc(int port, _tag_port_display& record);

    // The first registration of an id stays.
    void SetStatePicture(STATE_PICTURE id, const char* path);
    // Empty when the id has no image file.
    std::string GetStatePicture(STATE_PICTURE id) const;

private:
    DISPLAY_RECT_HOOK m_pfnDisplayRect;
    std::map<STATE_PICTURE, std::string> m_statePictures;
};
