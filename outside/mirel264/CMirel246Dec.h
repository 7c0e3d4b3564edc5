// H.264 decoder: one access unit in, one YV12 picture out, no reordering delay.
// Every operation returns 0 on success and a negative value on failure.
#pragma once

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

struct AVCodecContext;
struct AVPacket;
struct AVFrame;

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
    // of the picture written, or 0 when the unit completed no picture. A picture whose size
    // differs from the begun format, or that does not fit, is refused. flag is reserved (1).
    int decDecode(const unsigned char* in, long inLen, unsigned char* out, long* outLen,
                  int flag);
    // Releases what decBegin made; harmless when nothing is open.
    int decEnd();

private:
    bool CopyPicture(unsigned char* out, long room, long* outLen) const;

    AVCodecContext* m_pContext;
    AVPacket* m_pPacket;
    AVFrame* m_pFrame;
    unsigned char* m_pInput; // the access unit with the zeroed tail the decoder reads past
    long m_lInputRoom;
    int m_iWidth;
    int m_iHeight;
};
