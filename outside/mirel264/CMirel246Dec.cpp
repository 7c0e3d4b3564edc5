/*
 * Decodes H.264 into YV12 pictures in a buffer the caller owns, using CAvVideoDecoder for the
 * decoding itself. decGetFormat works out the output format, decBegin opens the decoder and fixes
 * the picture size, decDecode is called for each piece of input, and decEnd closes the decoder. A
 * picture of another size than decBegin agreed on is refused. The methods return 0 or -1; when
 * decDecode returns 0 with *outLen at 0, no picture came out.
 */
#include "CMirel246Dec.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const std::uint32_t kFourccH264 = 0x34363248; // "H264"
const std::uint32_t kFourccYV12 = 0x32315659; // "YV12"
// At this limit a picture takes 8192 * 8192 * 3 / 2 = 100663296 bytes, and the product before the
// division also fits in 32 bits.
const int kMaxSide = 8192;

// The picture is copied with stores that bypass the cache: another thread reads it much later,
// and passing it through the cache would push out the pictures the decoder predicts from.
void StreamBytes(unsigned char* dst, const unsigned char* src, size_t n)
{
#if defined(__SSE2__)
    size_t i = 0;
    // _mm_stream_si128 needs a 16-byte aligned target. With n = 100 and dst 5 past a boundary, 11
    // bytes go here, 64 in the block loop and 25 in the memcpy.
    for (; i < n && (reinterpret_cast<std::uintptr_t>(dst + i) & 15); ++i)
        dst[i] = src[i];
    for (; i + 64 <= n; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 48), d);
    }
    if (i < n)
        std::memcpy(dst + i, src + i, n - i);
#else
    std::memcpy(dst, src, n);
#endif
}

void CopyPlane(unsigned char* dst, int dstPitch, const unsigned char* src, int srcPitch,
               int width, int rows)
{
    // Without padding on either side the plane is one run. Otherwise each row is copied alone:
    // with width 1920 and a source pitch of 1984, 64 bytes are skipped per row.
    if (srcPitch == width && dstPitch == width) {
        StreamBytes(dst, src, static_cast<size_t>(width) * static_cast<size_t>(rows));
    } else {
        for (int r = 0; r < rows; ++r)
            StreamBytes(dst + static_cast<long>(r) * dstPitch,
                        src + static_cast<long>(r) * srcPitch, static_cast<size_t>(width));
    }
#if defined(__SSE2__)
    // The picture is whole before another thread is handed it.
    _mm_sfence();
#endif
}

} // namespace

CMirel246Dec::CMirel246Dec() : m_iWidth(0), m_iHeight(0) {}

CMirel246Dec::~CMirel246Dec()
{
    decEnd();
}

int CMirel246Dec::decGetFormat(const tagBITMAPINFOHEADER* in, tagBITMAPINFOHEADER* out)
{
    if (!in || !out || in->biCompression != kFourccH264)
        return -1;
    const int width = in->biWidth;
    // A negative height marks a top-down bitmap; only its size matters here.
    const int height = in->biHeight < 0 ? -in->biHeight : in->biHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return -1;
    std::memset(out, 0, sizeof(*out));
    out->biSize = sizeof(tagBITMAPINFOHEADER);
    out->biWidth = width;
    out->biHeight = height;
    out->biPlanes = 1;
    // Each pixel has 8 bits of luma, and four pixels share two 8-bit chroma samples: 8 + 16 / 4 =
    // 12.
    out->biBitCount = 12;
    out->biCompression = kFourccYV12;
    out->biSizeImage =
        static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height) * 3 / 2;
    return 0;
}

int CMirel246Dec::decBegin(const tagBITMAPINFOHEADER* in, const tagBITMAPINFOHEADER* out)
{
    decEnd();
    tagBITMAPINFOHEADER expected;
    // expected.biHeight is positive, so an out header with a negative height is refused.
    if (!out || decGetFormat(in, &expected) != 0 || out->biWidth != expected.biWidth ||
        out->biHeight != expected.biHeight)
        return -1;
    // Decoding runs on the calling thread only.
    if (m_decoder.Open(CAvVideoDecoder::CODEC_H264, 1) != CAvVideoDecoder::RESULT_OK)
        return -1;
    m_iWidth = expected.biWidth;
    m_iHeight = expected.biHeight;
    return 0;
}

int CMirel246Dec::decDecode(const unsigned char* in, long inLen, unsigned char* out, long* outLen,
                            int flag)
{
    return decDecode(in, inLen, out, outLen, flag, 0, nullptr);
}

int CMirel246Dec::decDecode(const unsigned char* in, long inLen, unsigned char* out, long* outLen,
                            int, unsigned long long stamp, unsigned long long* pictureStamp)
{
    if (!m_decoder.IsOpen() || !outLen)
        return -1;
    // *outLen carries the buffer size in and the written size out; once cleared, it stays 0 on the
    // later returns that deliver no picture.
    const long room = *outLen;
    *outLen = 0;
    const CAvVideoDecoder::Picture* picture = nullptr;
    if (m_decoder.Decode(in, inLen, stamp, picture) != CAvVideoDecoder::RESULT_OK)
        return -1;
    if (!picture)
        return 0;
    if (!CopyPicture(*picture, out, room, outLen))
        return -1;
    // This is the picture's own stamp, which can differ from the one just passed in when the
    // decoder gives out an earlier picture.
    if (pictureStamp)
        *pictureStamp = picture->stamp;
    return 0;
}

bool CMirel246Dec::CopyPicture(const CAvVideoDecoder::Picture& picture, unsigned char* out,
                               long room, long* outLen) const
{
    const int w = picture.width;
    const int h = picture.height;
    if (w != m_iWidth || h != m_iHeight)
        return false;
    // For 1920 x 1080, luma is 2073600, chroma 518400 and size 3110400; V starts at 2073600 and U
    // at 2592000.
    const long luma = static_cast<long>(w) * h;
    const long chroma = static_cast<long>(w / 2) * (h / 2);
    const long size = luma * 3 / 2;
    if (!out || size > room)
        return false;
    // YV12: Y, then V (Cr), then U (Cb).
    CopyPlane(out, w, picture.planes[0], picture.strides[0], w, h);
    CopyPlane(out + luma, w / 2, picture.planes[2], picture.strides[2], w / 2, h / 2);
    CopyPlane(out + luma + chroma, w / 2, picture.planes[1], picture.strides[1], w / 2, h / 2);
    *outLen = size;
    return true;
}

int CMirel246Dec::decEnd()
{
    // decBegin and the destructor call this even when nothing was begun.
    m_decoder.Close();
    m_iWidth = 0;
    m_iHeight = 0;
    return 0;
}
