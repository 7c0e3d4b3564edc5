// A picture drawn over the video from a texture of its own (a state picture, the text line).
// Its pixels are prepared on any thread; the texture is made on the drawing thread, with the
// port's context current.
#pragma once

#include <vector>

class COverlaySurface
{
public:
    COverlaySurface();
    // Does not touch OpenGL: whoever drops a surface takes its texture first (TakeTexture).
    virtual ~COverlaySurface() {}
    COverlaySurface(const COverlaySurface&) = delete;
    COverlaySurface& operator=(const COverlaySurface&) = delete;

    // Context current: makes the texture from the pixels once; false when there is none.
    bool Upload();
    // Context current: draws the texture with its shown size, lower-left corner at (left,
    // bottom), blended by its alpha.
    void Draw(int left, int bottom) const;
    // The texture name for the caller to delete (0 when none); the surface forgets it.
    unsigned int TakeTexture();

    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    bool IsEmpty() const { return m_iWidth <= 0 || m_iHeight <= 0; }

protected:
    // Rows bottom-up, 4 bytes per pixel in the OpenGL pixel format (GL_BGRA or GL_RGBA);
    // shown at shownWidth x shownHeight points.
    void SetPixels(std::vector<unsigned char>&& pixels, int width, int height,
                   unsigned int format, int shownWidth, int shownHeight);

private:
    unsigned int m_dwTexture;
    int m_iWidth;
    int m_iHeight;
    int m_iPixelsWidth;
    int m_iPixelsHeight;
    unsigned int m_dwFormat;
    std::vector<unsigned char> m_pixels;
};
