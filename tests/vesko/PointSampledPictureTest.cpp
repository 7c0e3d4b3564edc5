// A YV12 picture taken at a smaller size: every point gets the sample under its centre, with the
// chroma of that sample, rows top first (the source rectangle counts rows from the bottom, as the
// display does), and what cannot be taken that way is refused.
#include "CPointSampledPicture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const int kWidth = 8;
const int kHeight = 6;

// Every sample tells where it came from: luma row * 16 + column; U 100 + chroma row * 16 +
// column, V 200 + the same.
std::vector<unsigned char> CodedPicture()
{
    std::vector<unsigned char> yv12(kWidth * kHeight * 3 / 2);
    unsigned char* v = yv12.data() + kWidth * kHeight;
    unsigned char* u = v + kWidth * kHeight / 4;
    for (int r = 0; r < kHeight; ++r)
        for (int c = 0; c < kWidth; ++c)
            yv12[r * kWidth + c] = static_cast<unsigned char>(r * 16 + c);
    for (int r = 0; r < kHeight / 2; ++r)
        for (int c = 0; c < kWidth / 2; ++c) {
            u[r * kWidth / 2 + c] = static_cast<unsigned char>(100 + r * 16 + c);
            v[r * kWidth / 2 + c] = static_cast<unsigned char>(200 + r * 16 + c);
        }
    return yv12;
}

} // namespace

TEST(PointSampledPicture, TakesTheSampleUnderEachPointsCentre)
{
    const struct Case {
        const char* name;
        tagRECT source;
        int width, height;
        std::vector<int> rows, columns; // luma sample of each target row and column
    } cases[] = {
        {"the whole picture at its size", {0, 0, 8, 6}, 8, 6, {0, 1, 2, 3, 4, 5},
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"half on both axes", {0, 0, 8, 6}, 4, 3, {1, 3, 5}, {1, 3, 5, 7}},
        {"unevenly", {0, 0, 8, 6}, 3, 4, {0, 2, 3, 5}, {1, 4, 6}},
        // Rows 0-1 from the bottom are rows 4-5 from the top.
        {"the bottom right corner", {4, 0, 8, 2}, 2, 1, {5}, {5, 7}},
        {"the top left corner", {0, 4, 4, 6}, 4, 2, {0, 1}, {0, 1, 2, 3}},
    };
    const std::vector<unsigned char> picture = CodedPicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPointSampledPicture sampled;
        ASSERT_TRUE(sampled.Take(picture.data(), static_cast<long>(picture.size()), kWidth,
                                 kHeight, c.source, c.width, c.height));
        ASSERT_EQ(sampled.Width(), c.width);
        ASSERT_EQ(sampled.Height(), c.height);
        for (int r = 0; r < c.height; ++r)
            for (int x = 0; x < c.width; ++x) {
                SCOPED_TRACE(testing::Message() << "point " << x << "," << r);
                const unsigned int texel = sampled.Texels()[r * c.width + x];
                const int sy = c.rows[r], sx = c.columns[x];
                const int chroma = (sy / 2) * 16 + sx / 2;
                EXPECT_EQ(texel & 0xFF, static_cast<unsigned>(sy * 16 + sx));
                EXPECT_EQ((texel >> 8) & 0xFF, static_cast<unsigned>(100 + chroma));
                EXPECT_EQ((texel >> 16) & 0xFF, static_cast<unsigned>(200 + chroma));
                EXPECT_EQ(texel >> 24, 255u);
            }
    }
}

TEST(PointSampledPicture, RefusesWhatItCannotTake)
{
    const struct Case {
        const char* name;
        tagRECT source;
        int width, height;
    } cases[] = {
        {"wider than the source", {0, 0, 8, 6}, 9, 3},
        {"higher than the zoomed part", {0, 0, 4, 2}, 4, 3},
        {"no points", {0, 0, 8, 6}, 0, 3},
        {"a source past the right edge", {2, 0, 10, 6}, 4, 3},
        {"a source past the top", {0, 0, 8, 7}, 4, 3},
        {"a negative source", {-2, 0, 6, 6}, 4, 3},
    };
    const std::vector<unsigned char> picture = CodedPicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPointSampledPicture sampled;
        EXPECT_FALSE(sampled.Take(picture.data(), static_cast<long>(picture.size()), kWidth,
                                  kHeight, c.source, c.width, c.height));
    }
    CPointSampledPicture sampled;
    EXPECT_FALSE(sampled.Take(nullptr, 72, kWidth, kHeight, {0, 0, 8, 6}, 4, 3));
    EXPECT_FALSE(sampled.Take(picture.data(), static_cast<long>(picture.size()) - 1, kWidth,
                              kHeight, {0, 0, 8, 6}, 4, 3));
    EXPECT_FALSE(sampled.Take(picture.data(), static_cast<long>(picture.size()), 1, kHeight,
                              {0, 0, 1, 6}, 1, 3));
}

// A picture of odd width and height has chroma planes of the sizes rounded down: its last
// column and row take the last chroma samples, and nothing is read past the picture.
TEST(PointSampledPicture, OddSizesTakeTheLastChromaSample)
{
    const int width = 5, height = 3;
    const long luma = width * height;
    const long chroma = (width / 2) * (height / 2);
    std::vector<unsigned char> yv12(static_cast<size_t>(luma + luma / 4 + chroma), 0);
    for (long i = 0; i < luma; ++i)
        yv12[i] = static_cast<unsigned char>(i);
    unsigned char* v = yv12.data() + luma;
    unsigned char* u = v + luma / 4;
    for (long i = 0; i < chroma; ++i) {
        v[i] = static_cast<unsigned char>(200 + i);
        u[i] = static_cast<unsigned char>(100 + i);
    }
    CPointSampledPicture sampled;
    // The bottom right sample (rows counted from the bottom).
    ASSERT_TRUE(sampled.Take(yv12.data(), static_cast<long>(yv12.size()), width, height,
                             {4, 0, 5, 1}, 1, 1));
    const unsigned int texel = sampled.Texels()[0];
    EXPECT_EQ(texel & 0xFF, 14u);
    EXPECT_EQ((texel >> 8) & 0xFF, 101u);
    EXPECT_EQ((texel >> 16) & 0xFF, 201u);
}
