// A part of a YV12 picture taken at the size of the view it is reduced into: for every point of
// the view the sample under the point's centre, as the nearest texture filter would pick it, with
// the chroma of that luma sample, packed as Y, U, V, 255 (one RGBA texel a point). A software
// renderer then reads one texel a point instead of three, and the colour program stays the same.
#pragma once

#include "Vesko.h"

#include <cstdint>
#include <vector>

class CPointSampledPicture
{
public:
    // Samples the source rectangle (picture pixels, rows counted from the bottom as the display
    // counts them: rows height - bottom to height - top from the top of the picture are shown)
    // of a pictureWidth x pictureHeight YV12 picture of length bytes (Y, V, U planes, no
    // padding) at width x height points. The rows come out top first. False (nothing taken) when
    // a size is not positive, the picture is shorter than its format, or the rectangle leaves the
    // picture or is smaller than the target on either axis.
    bool Take(const unsigned char* yv12, long length, int pictureWidth, int pictureHeight,
              const tagRECT& source, int width, int height);

    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }
    // Width x height texels, top row first: Y in the lowest byte, then U, V and 255 (as
    // GL_RGBA with GL_UNSIGNED_INT_8_8_8_8_REV reads them).
    const std::uint32_t* Texels() const { return m_texels.data(); }

private:
    std::vector<std::uint32_t> m_texels;
    std::vector<int> m_columns;       // luma column under each point
    std::vector<int> m_chromaColumns; // and its chroma column
    int m_iWidth = 0;
    int m_iHeight = 0;
};
