#include "CPointSampledPicture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// The sample under the centre of point i of n points spread over [first, first + span).
int SampleAt(int first, int span, int i, int n)
{
    return first + static_cast<int>((2LL * i + 1) * span / (2LL * n));
}

} // namespace

bool CPointSampledPicture::Take(const unsigned char* yv12, long length, int pictureWidth,
                                int pictureHeight, const tagRECT& source, int width, int height)
{
    const int spanX = source.right - source.left;
    const int spanY = source.bottom - source.top;
    const int chromaWidth = pictureWidth / 2;
    const int chromaHeight = pictureHeight / 2;
    if (!yv12 || chromaWidth <= 0 || chromaHeight <= 0 || width <= 0 || height <= 0 ||
        source.left < 0 || source.top < 0 || source.right > pictureWidth ||
        source.bottom > pictureHeight || spanX < width || spanY < height)
        return false;
    const long luma = static_cast<long>(pictureWidth) * pictureHeight;
    const long chroma = static_cast<long>(chromaWidth) * chromaHeight;
    // The U plane starts at 5/4 of the luma size, whatever the chroma planes' own size.
    if (length < luma + luma / 4 + chroma)
        return false;
    const unsigned char* vPlane = yv12 + luma;
    const unsigned char* uPlane = vPlane + luma / 4;
    m_iWidth = width;
    m_iHeight = height;
    m_texels.resize(static_cast<std::size_t>(width) * height);
    m_columns.resize(static_cast<std::size_t>(width));
    m_chromaColumns.resize(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        m_columns[x] = SampleAt(source.left, spanX, x, width);
        // The last column of an odd width has the last chroma column, as a clamped texture
        // gives it.
        m_chromaColumns[x] = std::min(m_columns[x] / 2, chromaWidth - 1);
    }
    // The shown rows start at height - bottom from the top of the picture.
    const int firstRow = pictureHeight - source.bottom;
    std::uint32_t* out = m_texels.data();
    const int* columns = m_columns.data();
    const int* chromaColumns = m_chromaColumns.data();
    for (int row = 0; row < height; ++row, out += width) {
        const int sy = SampleAt(firstRow, spanY, row, height);
        const unsigned char* y = yv12 + static_cast<long>(sy) * pictureWidth;
        const long chromaRow = static_cast<long>(std::min(sy / 2, chromaHeight - 1)) * chromaWidth;
        const unsigned char* u = uPlane + chromaRow;
        const unsigned char* v = vPlane + chromaRow;
        for (int x = 0; x < width; ++x) {
            const int c = chromaColumns[x];
            out[x] = static_cast<std::uint32_t>(y[columns[x]]) |
                     static_cast<std::uint32_t>(u[c]) << 8 |
                     static_cast<std::uint32_t>(v[c]) << 16 | 0xFF000000u;
        }
    }
    return true;
}
