/*
 * Holds an overlay's pixels in memory until a context is current, then moves them into one texture
 * and draws it as a blended quad. Upload must succeed before Draw shows anything, and it frees the
 * pixels, so later calls find only the texture. TakeTexture returns the surface to the state
 * without a texture.
 */
#include "COverlaySurface.h"

#include <epoxy/gl.h>

COverlaySurface::COverlaySurface()
    : m_dwTexture(0), m_iWidth(0), m_iHeight(0), m_iPixelsWidth(0), m_iPixelsHeight(0),
      m_dwFormat(GL_BGRA)
{
}

void COverlaySurface::SetPixels(std::vector<unsigned char>&& pixels, int width, int height,
                                unsigned int format, int shownWidth, int shownHeight)
{
    // While a texture exists Upload returns early, so new pixels reach the screen only after
    // TakeTexture.
    m_pixels = std::move(pixels);
    m_iPixelsWidth = width;
    m_iPixelsHeight = height;
    m_dwFormat = format;
    m_iWidth = shownWidth;
    m_iHeight = shownHeight;
}

bool COverlaySurface::Upload()
{
    if (m_dwTexture)
        return true;
    if (m_pixels.empty())
        return false;
    glGenTextures(1, &m_dwTexture);
    glBindTexture(GL_TEXTURE_2D, m_dwTexture);
    // Only level 0 is filled; the default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows of 4-byte pixels always end on a multiple of 4, so none needs padding: 3 pixels take 12
    // bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_iPixelsWidth, m_iPixelsHeight, 0, m_dwFormat,
                 GL_UNSIGNED_BYTE, m_pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // The texture holds them now.
    std::vector<unsigned char>().swap(m_pixels);
    return true;
}

void COverlaySurface::Draw(int left, int bottom) const
{
    if (!m_dwTexture || IsEmpty())
        return;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_dwTexture);
    // The texture's own colours, whatever colour the draw callback left current.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const int right = left + m_iWidth;
    const int top = bottom + m_iHeight;
    glBegin(GL_QUADS);
    // Row 0 of the pixels is the bottom row, so t = 0 belongs to the lower edge and nothing is
    // flipped.
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(left, bottom);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(right, bottom);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(right, top);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(left, top);
    glEnd();
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

unsigned int COverlaySurface::TakeTexture()
{
    const unsigned int texture = m_dwTexture;
    m_dwTexture = 0;
    return texture;
}
