// A part of a YV12 picture reduced to a smaller size by taking, for every point of the
// target, the sample under its centre: what the display's nearest-sample filter shows of a
// reduced picture, so that the texture uploaded has the size of the view, not of the picture
// (a D1 picture in a cell of a 36-way grid is about a seventh of the bytes). Drawing thread
// only.
#pragma once

#include <vector>

class CPictureReducer
{
public:
    CPictureReducer();

    // planes: Y, U, V of a picture of width x height (both even; chroma planes of half its
    // size, rows as long as the plane is wide); the part: columns left to right - 1, rows top
    // to bottom - 1 counted from the top, inside the picture. The target is at least 1 x 1
    // and no larger than the part on either axis; false (nothing changes) otherwise.
    bool Reduce(const unsigned char* const planes[3], int width, int height, int left, int top,
                int right, int bottom, int targetWidth, int targetHeight);

    // The reduced planes (Y, U, V), rows as long as the plane is wide.
    const unsigned char* Plane(int i) const;
    int PlaneWidth(int i) const { return i ? (m_iWidth + 1) / 2 : m_iWidth; }
    int PlaneHeight(int i) const { return i ? (m_iHeight + 1) / 2 : m_iHeight; }

private:
    int m_iWidth;
    int m_iHeight;
    std::vector<int> m_columns; // source sample of each target column and row
    std::vector<int> m_rows;
    std::vector<int> m_chromaColumns;
    std::vector<int> m_chromaRows;
    std::vector<unsigned char> m_buffer;
};
