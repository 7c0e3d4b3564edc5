// H.264 decoder: one access unit in, at most one YV12 picture out. Pictures leave in display
// order, so a stream with B-frames gives its first picture a few units late and keeps its last
// ones until the stream is ended (an empty unit). Every operation returns 0 on success and a
// negative value on failure.
#pragma once

#include "CAvVideoDecoder.h"

#include <cstdint>

#ifndef QV_TAGBITMAPINFOHEADER_DEFINED
#define QV_TAGBITMAPINFOHEADER_DEFINED
// The 40-byte header of the BMP format; describes pictures (compression = FOURCC).
struct tagBITMAPINFOHEADER {
    std::uint32_t biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};
static_assert(sizeof(tagBITMAPINFOHEADER) == 40, "bitmap info header is 40 bytes");
#endif

class CMirel246Dec
{
public:
    CMirel246Dec();
    ~CMirel246Dec();
    CMirel246Dec(const CMirel246Dec&) = delete;
    CMirel246Dec& operator=(const CMirel246Dec&) = delete;

    // in: width, height and compression "H264". out: the YV12 pictures that will be delivered.
    int decGetFormat(const tagBITMAPINFOHEADER* in, tagBITMAPINFOHEADER* out);
    // Opens the decoder for the pair of headers given by decGetFormat.
    int decBegin(const tagBITMAPINFOHEADER* in, const tagBITMAPINFOHEADER* out);
    // Decodes one access unit. On entry *outLen is the room at out; on success it is the bytes
    // of the picture written, or 0 when no picture is ready. A picture whose size differs from
    // the begun format, or that does not fit, is refused. An empty unit (in null or inLen 0 or
    // below) ends the stream: each such call writes one picture still held. flag is reserved
    // (1).
    int decDecode(const unsigned char* in, long inLen, unsigned char* out, long* outLen,
                  int flag);
    // The same; stamp goes with the unit, and *pictureStamp (when not null) receives the stamp
    // of the unit that the picture written was coded in.
    int decDecode(const unsigned char* in, long inLen, unsigned char* out, long* outLen,
                  int flag, unsigned long long stamp, unsigned long long* pictureStamp);
    // Releases what decBegin made; harmless when nothing is open.
    int decEnd();

private:
    bool CopyPicture(const CAvVideoDecoder::Picture& picture, unsigned char* out, long room,
                     long* outLen) const;

    CAvVideoDecoder m_decoder;
    int m_iWidth;
    int m_iHeight;
};
