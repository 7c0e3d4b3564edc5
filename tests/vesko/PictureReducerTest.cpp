// Reducing a part of a YV12 picture to the view's size: every target sample is the source
// sample under its centre, chroma follows the luma of the first point of each pair, and what
// cannot be reduced is refused.
#include "CPictureReducer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both are even because the chroma planes halve them. They are also small enough for each code to
// fit a byte: the largest luma code is 5 * 16 + 7 = 87, the largest V code 200 + 2 * 16 + 3 = 235.
const int kWidth = 8;
const int kHeight = 6;

// Every sample tells where it came from: luma row * 16 + column, chroma 100 + (row * 16 +
// column) for U and 200 + ... for V (rows and columns of the chroma plane).
struct Source {
    std::vector<unsigned char> y, u, v;
    Source() : y(kWidth * kHeight), u(kWidth * kHeight / 4), v(kWidth * kHeight / 4)
    {
        for (int r = 0; r < kHeight; ++r)
            for (int c = 0; c < kWidth; ++c)
                y[r * kWidth + c] = static_cast<unsigned char>(r * 16 + c);
        for (int r = 0; r < kHeight / 2; ++r)
            for (int c = 0; c < kWidth / 2; ++c) {
                u[r * kWidth / 2 + c] = static_cast<unsigned char>(100 + r * 16 + c);
                v[r * kWidth / 2 + c] = static_cast<unsigned char>(200 + r * 16 + c);
            }
    }
    // Declared after the vectors so that they exist when their addresses are taken. The order is
    // Y, U, V, and resizing a vector later would leave its pointer stale.
    const unsigned char* planes[3] = {y.data(), u.data(), v.data()};
};

// Widens the bytes to int, so that they compare with the expected lists and a failure prints
// numbers instead of characters. The plane is read as packed rows, with no padding between them.
std::vector<int> PlaneOf(const CPictureReducer& reducer, int i)
{
    const int n = reducer.PlaneWidth(i) * reducer.PlaneHeight(i);
    return std::vector<int>(reducer.Plane(i), reducer.Plane(i) + n);
}

} // namespace

TEST(PictureReducer, TakesTheSampleUnderEachTargetPointsCentre)
{
    // The expected column of point x is left + (2x + 1) * part width / (2 * target width), rounded
    // down, and rows work alike. Eight columns to three give 1.33, 4 and 6.67, so columns 1, 4 and
    // 6. That odd target has two chroma columns, from points 0 and 2: luma columns 1 and 6, chroma
    // columns 0 and 3.
    const struct Case {
        const char* name;
        int left, top, right, bottom, width, height;
        std::vector<int> y, u; // v is u + 100
    } cases[] = {
        {"half on both axes", 0, 0, 8, 6, 4, 3,
         {1 * 16 + 1, 1 * 16 + 3, 1 * 16 + 5, 1 * 16 + 7,
          3 * 16 + 1, 3 * 16 + 3, 3 * 16 + 5, 3 * 16 + 7,
          5 * 16 + 1, 5 * 16 + 3, 5 * 16 + 5, 5 * 16 + 7},
         {100 + 0, 100 + 2, 100 + 32 + 0, 100 + 32 + 2}},
        {"a part away from the corner", 2, 2, 8, 6, 3, 2,
         {3 * 16 + 3, 3 * 16 + 5, 3 * 16 + 7, 5 * 16 + 3, 5 * 16 + 5, 5 * 16 + 7},
         {100 + 16 + 1, 100 + 16 + 3}},
        {"uneven steps, odd target", 0, 0, 8, 6, 3, 1,
         {3 * 16 + 1, 3 * 16 + 4, 3 * 16 + 6},
         {100 + 16 + 0, 100 + 16 + 3}},
        {"the same size", 0, 0, 8, 2, 8, 2,
         {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23},
         {100, 101, 102, 103}},
    };
    const Source source;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPictureReducer reducer;
        ASSERT_TRUE(reducer.Reduce(source.planes, kWidth, kHeight, c.left, c.top, c.right,
                                   c.bottom, c.width, c.height));
        EXPECT_EQ(reducer.PlaneWidth(0), c.width);
        EXPECT_EQ(reducer.PlaneHeight(0), c.height);
        EXPECT_EQ(PlaneOf(reducer, 0), c.y);
        EXPECT_EQ(PlaneOf(reducer, 1), c.u);
        // V must come from the same places as U, so its codes are U's plus 100; swapped planes
        // would fail here.
        std::vector<int> v = c.u;
        for (int& sample : v)
            sample += 100;
        EXPECT_EQ(PlaneOf(reducer, 2), v);
    }
}

TEST(PictureReducer, RefusesWhatItCannotReduceAndKeepsTheLastResult)
{
    const struct Case {
        const char* name;
        int width, height, left, top, right, bottom, targetWidth, targetHeight;
    } cases[] = {
        {"odd picture width", 7, 6, 0, 0, 7, 6, 3, 3},
        {"odd picture height", 8, 5, 0, 0, 8, 5, 4, 2},
        {"part past the right edge", 8, 6, 0, 0, 9, 6, 4, 3},
        {"part above the top", 8, 6, 0, -1, 8, 6, 4, 3},
        {"empty part", 8, 6, 4, 0, 4, 6, 1, 3},
        {"target wider than the part", 8, 6, 0, 0, 4, 6, 5, 3},
        {"target higher than the part", 8, 6, 0, 0, 8, 2, 4, 3},
        {"no target", 8, 6, 0, 0, 8, 6, 0, 3},
    };
    const Source source;
    // One reducer serves all the cases, since a refusal has to leave the earlier 4 x 3 result
    // alone.
    CPictureReducer reducer;
    ASSERT_TRUE(reducer.Reduce(source.planes, kWidth, kHeight, 0, 0, 8, 6, 4, 3));
    // A copy, as the reducer's own plane is what a refused call might change.
    const std::vector<int> before = PlaneOf(reducer, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(reducer.Reduce(source.planes, c.width, c.height, c.left, c.top, c.right,
                                    c.bottom, c.targetWidth, c.targetHeight));
        EXPECT_EQ(reducer.PlaneWidth(0), 4);
        // The width alone would not show a change, because several refused targets are 4 wide as
        // well.
        EXPECT_EQ(PlaneOf(reducer, 0), before);
    }
}
