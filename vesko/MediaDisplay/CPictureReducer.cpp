/*
 * Shrinks a rectangle of a planar picture by working out once which source columns and rows are
 * kept, then copying those samples plane by plane. The luma index lists come first and the chroma
 * lists are derived from them, so colour stays with its brightness sample. The three results lie
 * back to back in one buffer that each successful Reduce reuses.
 */
#include "CPictureReducer.h"

#include <cstddef>

namespace {

// The sample that a point of the target takes from a span of the source: the one under the
// point's centre, as a nearest-sample texture lookup picks it.
void NearestSamples(int first, int count, int targetCount, std::vector<int>& index)
{
    // Eight samples onto three points give offsets 8/6, 24/6 and 40/6, so 1, 4 and 6. The last
    // offset stays below count, and the 64-bit product keeps large sizes from overflowing.
    index.resize(static_cast<size_t>(targetCount));
    for (int i = 0; i < targetCount; ++i)
        index[static_cast<size_t>(i)] =
            first + static_cast<int>((2 * static_cast<long long>(i) + 1) * count /
                                     (2 * static_cast<long long>(targetCount)));
}

void Gather(const unsigned char* source, int sourceRowLength, const std::vector<int>& columns,
            const std::vector<int>& rows, unsigned char* target, int targetRowLength)
{
    const size_t width = columns.size();
    for (size_t r = 0; r < rows.size(); ++r) {
        const unsigned char* from = source + static_cast<ptrdiff_t>(rows[r]) * sourceRowLength;
        unsigned char* to = target + static_cast<ptrdiff_t>(r) * targetRowLength;
        for (size_t c = 0; c < width; ++c)
            to[c] = from[columns[c]];
    }
}

// Chroma of a target point pair: the chroma sample of the first point's luma sample.
void Halve(const std::vector<int>& luma, std::vector<int>& chroma)
{
    // Rounding up gives an odd last point its own chroma sample: luma 1, 4, 6 gives chroma 0 and
    // 3. Index 2 * i stays inside luma for odd and even sizes.
    chroma.resize((luma.size() + 1) / 2);
    for (size_t i = 0; i < chroma.size(); ++i)
        chroma[i] = luma[2 * i] / 2;
}

} // namespace

CPictureReducer::CPictureReducer() : m_iWidth(0), m_iHeight(0) {}

bool CPictureReducer::Reduce(const unsigned char* const planes[3], int width, int height,
                             int left, int top, int right, int bottom, int targetWidth,
                             int targetHeight)
{
    // Even sizes make width / 2 the exact chroma row length used below.
    if (width % 2 || height % 2 || left < 0 || top < 0 || right > width || bottom > height ||
        right <= left || bottom <= top || targetWidth < 1 || targetHeight < 1 ||
        targetWidth > right - left || targetHeight > bottom - top)
        return false;
    m_iWidth = targetWidth;
    m_iHeight = targetHeight;
    NearestSamples(left, right - left, targetWidth, m_columns);
    NearestSamples(top, bottom - top, targetHeight, m_rows);
    Halve(m_columns, m_chromaColumns);
    Halve(m_rows, m_chromaRows);
    const size_t luma = static_cast<size_t>(targetWidth) * targetHeight;
    const size_t chroma = m_chromaColumns.size() * m_chromaRows.size();
    // A 3 x 3 target needs 9 + 2 * 4 = 17 bytes.
    m_buffer.resize(luma + 2 * chroma);
    Gather(planes[0], width, m_columns, m_rows, m_buffer.data(), targetWidth);
    for (int i = 1; i < 3; ++i)
        Gather(planes[i], width / 2, m_chromaColumns, m_chromaRows,
               m_buffer.data() + luma + (i - 1) * chroma, PlaneWidth(i));
    return true;
}

// The pointer leads into m_buffer, so it holds only until the next successful Reduce. For a 3 x 3
// target the planes start at 0, 9 and 13.
const unsigned char* CPictureReducer::Plane(int i) const
{
    const size_t luma = static_cast<size_t>(m_iWidth) * m_iHeight;
    const size_t chroma = static_cast<size_t>(PlaneWidth(1)) * PlaneHeight(1);
    return m_buffer.data() + (i ? luma + (i - 1) * chroma : 0);
}
