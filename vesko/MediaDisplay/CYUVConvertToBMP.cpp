/*
 * Turns a decoded YV12 or YUY2 picture into 24-bit bottom-up BGR rows, in memory or as a BMP file.
 * Both entry points check the size, fill the bitmap header and pass through Convert, which
 * measures the source with SourceSize before it picks one of the two pixel loops. Those loops
 * check no lengths themselves, so a direct caller must do that first. The file path converts into
 * a temporary buffer and hands it to WriteBMPBufToFile, which pads the rows and writes the headers
 * byte by byte. No state is kept between calls.
 */
#include "CYUVConvertToBMP.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <vector>

namespace {

const int kFileHeaderSize = 14;
const int kInfoHeaderSize = 40;

// Truncated toward zero, then limited to 0..255.
unsigned char Clamp(double value)
{
    // With byte inputs the largest sum is about 255 + 1.732446 x 127 = 475, so the conversion to
    // int cannot overflow and the limits can be applied afterwards.
    const int v = static_cast<int>(value);
    return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Limited to 0..255, then truncated.
unsigned char Limit(double value)
{
    // The limits come before the cast because converting a double outside the range of unsigned
    // char is undefined.
    if (value < 0.0)
        value = 0.0;
    if (value > 255.0)
        value = 255.0;
    return static_cast<unsigned char>(value);
}

// Stores the low byte first, as BMP fields require, whatever the byte order of the machine. Put32
// builds on it with the low half first: 54 becomes the bytes 54, 0, 0, 0.
void Put16(unsigned char* p, unsigned int v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char* p, unsigned int v)
{
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

bool ValidSize(int width, int height)
{
    // The upper limit also keeps later arithmetic in 32 bits: 16384 x 16384 x 3 is 805,306,368
    // bytes, and row padding plus the 54 header bytes still fit.
    return width > 0 && height > 0 && width <= CYUVConvertToBMP::MAX_SIDE &&
           height <= CYUVConvertToBMP::MAX_SIDE;
}

void FillHeader(tagBITMAPINFOHEADER& bih, int width, int height)
{
    // Sets only the fields that follow from the size. Resolution and colour counts keep what the
    // caller put there, so they must be initialised before the header is written to a file.
    bih.biSize = kInfoHeaderSize;
    bih.biWidth = width;
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = 0;
    bih.biSizeImage = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height) * 3;
}

// Converts by format into dst (width x height x 3 bytes); false for another format or a
// source that does not hold the whole picture.
bool Convert(const unsigned char* src, long srcLen, const FRAME_INFO& info, unsigned char* dst)
{
    const long long need = CYUVConvertToBMP::SourceSize(info.dwFormat, info.iWidth, info.iHeight);
    // SourceSize gives 0 for an unknown format or a bad size, so past this test the format is YV12
    // or YUY2 and the else branch below can only mean YUY2.
    if (!src || !dst || need <= 0 || srcLen < need)
        return false;
    if (info.dwFormat == CYUVConvertToBMP::FOURCC_YV12)
        CYUVConvertToBMP::YV12ToRGB24(src, srcLen, info.iWidth, info.iHeight, dst);
    else
        CYUVConvertToBMP::YUVtoRGB24(src, info.iWidth, info.iHeight, dst);
    return true;
}

} // namespace

long long CYUVConvertToBMP::SourceSize(unsigned int fourcc, int width, int height)
{
    if (!ValidSize(width, height))
        return 0;
    const long long luma = static_cast<long long>(width) * height;
    if (fourcc == FOURCC_YV12) {
        // Y, then V from width x height, then U from width x height x 5 / 4, each plane of
        // (width / 2) x (height / 2) bytes.
        if (width < 2 || height < 2)
            return 0;
        // The last term is the true size of the U plane, which for odd sizes is smaller than luma
        // / 4. A 5 x 3 picture has V at 15, U at 15 + 3 = 18 and needs 18 + 2 x 1 = 20 bytes.
        return luma + luma / 4 + static_cast<long long>(width / 2) * (height / 2);
    }
    // Two neighbouring pixels share one 4-byte group, so an odd width has no complete last group
    // and is refused.
    if (fourcc == FOURCC_YUY2)
        return width % 2 ? 0 : luma * 2;
    return 0;
}

void CYUVConvertToBMP::YV12ToRGB24(const unsigned char* src, long, int width, int height,
                                   unsigned char* dst)
{
    const long long luma = static_cast<long long>(width) * height;
    const unsigned char* vPlane = src + luma;
    const unsigned char* uPlane = src + luma + luma / 4;
    const int chromaWidth = width / 2;
    const int chromaHeight = height / 2;
    const size_t row = static_cast<size_t>(width) * 3;
    for (int i = 0; i < height; ++i) {
        const unsigned char* y = src + static_cast<long long>(i) * width;
        // Odd sizes: the last column and row reuse the chroma before them.
        const int ci = i / 2 < chromaHeight ? i / 2 : chromaHeight - 1;
        // The top source row goes to the last output row, which gives the bottom-up order: with
        // height 4, row 0 lands in row 3.
        unsigned char* out = dst + row * static_cast<size_t>(height - 1 - i);
        for (int j = 0; j < width; ++j) {
            // Width 5 has 2 chroma columns, so column 4 would ask for index 2 and is held at 1.
            const int cj = j / 2 < chromaWidth ? j / 2 : chromaWidth - 1;
            const long long c = static_cast<long long>(ci) * chromaWidth + cj;
            const double Y = y[j];
            const double V = vPlane[c] - 128.0;
            const double U = uPlane[c] - 128.0;
            // Bytes go out as blue, green, red. For Y 100, U byte 138 and V byte 118 the offsets
            // are 10 and -10, giving 117, 100 and 86.
            out[3 * j] = Clamp(Y + 1.732446 * U);
            out[3 * j + 1] = Clamp(Y - 0.698001 * U - 0.703125 * V);
            out[3 * j + 2] = Clamp(Y + 1.370705 * V);
        }
    }
}

void CYUVConvertToBMP::YUVtoRGB24(const unsigned char* src, int width, int height,
                                  unsigned char* dst)
{
    const size_t srcRow = static_cast<size_t>(width) * 2;
    // A copy first, so that the output may overlay the input.
    std::vector<unsigned char> scratch(src, src + srcRow * static_cast<size_t>(height));
    unsigned char* out = dst;
    // The source is read from its last row up while out only moves forward, so the result is
    // bottom-up without computing output offsets.
    for (int i = height - 1; i >= 0; --i) {
        const unsigned char* p = scratch.data() + srcRow * static_cast<size_t>(i);
        // Each step takes 4 bytes in the order Y0, U, Y1, V and writes two pixels that share U and
        // V; p[2 * k] picks Y0, then Y1.
        for (int j = 0; j + 1 < width; j += 2, p += 4) {
            const double U = p[1] - 128.0;
            const double V = p[3] - 128.0;
            for (int k = 0; k < 2; ++k) {
                const double Y = p[2 * k];
                *out++ = Limit(Y + 1.779 * U);
                *out++ = Limit(Y - 0.3455 * U - 0.7169 * V);
                *out++ = Limit(Y + 1.4075 * V);
            }
        }
    }
}

int CYUVConvertToBMP::ConvertFrameToBMP(const unsigned char* src, long srcLen,
                                        const FRAME_INFO& info, unsigned char* dst, long& dstLen,
                                        tagBITMAPINFOHEADER& bih)
{
    if (!ValidSize(info.iWidth, info.iHeight))
        return 0;
    FillHeader(bih, info.iWidth, info.iHeight);
    // The header is already filled here, so a call with dstLen 0 serves as a size query: 640 x 480
    // answers 921,600. The sign is tested first because a negative length cast to unsigned would
    // look huge.
    if (dstLen < 0 || static_cast<unsigned long long>(bih.biSizeImage) >
                          static_cast<unsigned long long>(dstLen)) {
        dstLen = static_cast<long>(bih.biSizeImage);
        return 0;
    }
    // A failure here leaves dstLen as it was, which tells a bad source or format apart from a
    // buffer that is too small.
    return Convert(src, srcLen, info, dst) ? 1 : 0;
}

int CYUVConvertToBMP::ConvertToBMPFile(const unsigned char* src, long srcLen,
                                       const FRAME_INFO& info, const char* path)
{
    if (!ValidSize(info.iWidth, info.iHeight))
        return 0;
    tagBITMAPINFOHEADER bih;
    // FillHeader leaves the resolution and colour fields alone and they are written to the file,
    // so they are zeroed first.
    std::memset(&bih, 0, sizeof(bih));
    FillHeader(bih, info.iWidth, info.iHeight);
    unsigned char* pixels = new (std::nothrow) unsigned char[bih.biSizeImage];
    if (!pixels)
        return 0;
    int result = 0;
    // The file is opened only after a successful conversion, so a bad picture does not truncate a
    // file already at that path.
    if (Convert(src, srcLen, info, pixels))
        result = WriteBMPBufToFile(pixels, bih, path);
    delete[] pixels;
    return result;
}

int CYUVConvertToBMP::WriteBMPBufToFile(const unsigned char* pixels,
                                        const tagBITMAPINFOHEADER& bih, const char* path)
{
    if (!pixels || !path || !ValidSize(bih.biWidth, bih.biHeight))
        return 0;
    const size_t row = static_cast<size_t>(bih.biWidth) * 3;
    // Rounds up to a multiple of 4: width 5 gives 15 bytes and a stride of 16, width 4 gives 12
    // and needs no padding.
    const size_t stride = (row + 3) & ~static_cast<size_t>(3);
    const size_t image = stride * static_cast<size_t>(bih.biHeight);

    // Zeroed at the start, so the reserved bytes 6 to 9, which nothing below sets, stay 0.
    unsigned char head[kFileHeaderSize + kInfoHeaderSize] = {};
    head[0] = 'B';
    head[1] = 'M';
    Put32(head + 2, static_cast<unsigned int>(image + sizeof(head)));
    Put32(head + 10, sizeof(head));
    unsigned char* info = head + kFileHeaderSize;
    Put32(info, kInfoHeaderSize);
    Put32(info + 4, static_cast<unsigned int>(bih.biWidth));
    Put32(info + 8, static_cast<unsigned int>(bih.biHeight));
    Put16(info + 12, bih.biPlanes);
    Put16(info + 14, bih.biBitCount);
    Put32(info + 16, bih.biCompression);
    // The padded size, not bih.biSizeImage, which counts unpadded rows: 48 against 45 for a 5 x 3
    // picture.
    Put32(info + 20, static_cast<unsigned int>(image));
    Put32(info + 24, static_cast<unsigned int>(bih.biXPelsPerMeter));
    Put32(info + 28, static_cast<unsigned int>(bih.biYPelsPerMeter));
    Put32(info + 32, bih.biClrUsed);
    Put32(info + 36, bih.biClrImportant);

    std::FILE* file = std::fopen(path, "wb+");
    if (!file)
        return 0;
    bool ok = std::fwrite(head, sizeof(head), 1, file) == 1;
    const unsigned char padding[3] = {0, 0, 0};
    for (int y = 0; ok && y < bih.biHeight; ++y) {
        ok = std::fwrite(pixels + row * static_cast<size_t>(y), 1, row, file) == row;
        if (ok && stride > row)
            ok = std::fwrite(padding, 1, stride - row, file) == stride - row;
    }
    // Closing flushes buffered data, so a full disk may show up only here; the result therefore
    // counts as part of the write.
    if (std::fclose(file) != 0)
        ok = false;
    // No half-written snapshot stays behind (a device or pipe given as path is left alone).
    struct stat st;
    if (!ok && stat(path, &st) == 0 && S_ISREG(st.st_mode))
        std::remove(path);
    return ok ? 1 : 0;
}
