// The text line of a port: drawn with QPainter into an image, white with a dark outline on a
// translucent dark plate, so that it reads on any picture, and shown at half the image's size.
// A text wider than the view is laid out again in lines that fit its width.
#pragma once

#include "COverlaySurface.h"

#include <string>

class GLCharacterSurface : public COverlaySurface
{
public:
    static constexpr int FONT_PIXELS = 32;

    // Lays the UTF-8 text out on one line with the font "Lucida Grande"; false for an empty
    // text, a text that renders to nothing, or a process without a Qt GUI application (no
    // fonts).
    bool Render(const char* text);
    // Whether a view of this width (points) needs the text laid out again: it is wider than
    // the view, or it was fitted to another width.
    bool NeedsLayout(int viewWidth) const;
    // Lays the text out again in lines of at most viewWidth points (words kept whole where
    // they fit); any thread, but the caller takes the old texture first.
    bool Layout(int viewWidth);

private:
    std::string m_strText;
    int m_iWrapWidth = 0; // 0: one line
};
