// Snapshots: a decoded picture ("YV12" or "YUY2") as a 24-bit bottom-up BGR bitmap, in a
// caller's buffer (rows of width x 3 bytes, unpadded) or in a BMP file (rows padded to 4
// bytes, as the format requires). Stateless.
#pragma once

#include "Vesko.h"

class CYUVConvertToBMP
{
public:
    static constexpr unsigned int FOURCC_YV12 = 0x32315659;
    static constexpr unsigned int FOURCC_YUY2 = 0x32595559;
    // Pictures above this on a side are refused.
    static constexpr int MAX_SIDE = 16384;

    // Fills bih (biSize 40, width, height, 1 plane, 24 bits, no compression, biSizeImage =
    // width x height x 3; other fields as given). A buffer smaller than biSizeImage: dstLen
    // becomes the size needed and the result is 0. Otherwise converts and returns 1; 0 for
    // another format, a bad size or a source shorter than the picture.
    static int ConvertFrameToBMP(const unsigned char* src, long srcLen, const FRAME_INFO& info,
                                 unsigned char* dst, long& dstLen, tagBITMAPINFOHEADER& bih);
    // 1 when the whole file was written; 0 for a bad picture or a failed create or write.
    static int ConvertToBMPFile(const unsigned char* src, long srcLen, const FRAME_INFO& info,
                                const char* path);
    // Writes unpadded rows (bih.biWidth x 3 bytes each) as a BMP file with padded rows.
    static int WriteBMPBufToFile(const unsigned char* pixels, const tagBITMAPINFOHEADER& bih,
                                 const char* path);

    static void YV12ToRGB24(const unsigned char* src, long srcLen, int width, int height,
                            unsigned char* dst);
    static void YUVtoRGB24(const unsigned char* src, int width, int height, unsigned char* dst);

    // Bytes a picture of the format needs; 0 for another format or a bad size.
    static long long SourceSize(unsigned int fourcc, int width, int height);
};
