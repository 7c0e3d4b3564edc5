// The text line of a port: drawn with QPainter into an image, white on transparent, and shown
// at half the image's size.
#pragma once

#include "COverlaySurface.h"

class GLCharacterSurface : public COverlaySurface
{
public:
    static constexpr int FONT_PIXELS = 32;

    // Lays the UTF-8 text out with the font "Lucida Grande"; false for an empty text, a text
    // that renders to nothing, or a process without a Qt GUI application (no fonts).
    bool Render(const char* text);
};
