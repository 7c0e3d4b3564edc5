#include "CMirel246Dec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <cstring>
#include <new>

namespace {

const std::uint32_t kFourccH264 = 0x34363248; // "H264"
const std::uint32_t kFourccYV12 = 0x32315659; // "YV12"
const int kMaxSide = 8192;

bool Is420(int format)
{
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}

void CopyPlane(unsigned char* dst, int dstPitch, const unsigned char* src, int srcPitch,
               int width, int rows)
{
    // Rows without padding go in one copy, which lets large planes bypass the cache.
    if (srcPitch == width && dstPitch == width) {
        std::memcpy(dst, src, static_cast<size_t>(width) * static_cast<size_t>(rows));
        return;
    }
    for (int r = 0; r < rows; ++r)
        std::memcpy(dst + static_cast<long>(r) * dstPitch, src + static_cast<long>(r) * srcPitch,
                    static_cast<size_t>(width));
}

} // namespace

CMirel246Dec::CMirel246Dec()
    : m_pContext(nullptr), m_pPacket(nullptr), m_pFrame(nullptr), m_pInput(nullptr),
      m_lInputRoom(0), m_iWidth(0), m_iHeight(0)
{
}

CMirel246Dec::~CMirel246Dec()
{
    decEnd();
    delete[] m_pInput;
}

int CMirel246Dec::decGetFormat(const tagBITMAPINFOHEADER* in, tagBITMAPINFOHEADER* out)
{
    if (!in || !out || in->biCompression != kFourccH264)
        return -1;
    const int width = in->biWidth;
    const int height = in->biHeight < 0 ? -in->biHeight : in->biHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return -1;
    std::memset(out, 0, sizeof(*out));
    out->biSize = sizeof(tagBITMAPINFOHEADER);
    out->biWidth = width;
    out->biHeight = height;
    out->biPlanes = 1;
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
    if (!out || decGetFormat(in, &expected) != 0 || out->biWidth != expected.biWidth ||
        out->biHeight != expected.biHeight)
        return -1;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!codec)
        return -1;
    m_pContext = avcodec_alloc_context3(codec);
    m_pPacket = av_packet_alloc();
    m_pFrame = av_frame_alloc();
    if (!m_pContext || !m_pPacket || !m_pFrame) {
        decEnd();
        return -1;
    }
    // Pictures leave in decode order at once: no frame threads, no reorder wait.
    m_pContext->flags |= AV_CODEC_FLAG_LOW_DELAY;
    m_pContext->thread_count = 1;
    if (avcodec_open2(m_pContext, codec, nullptr) < 0) {
        decEnd();
        return -1;
    }
    m_iWidth = expected.biWidth;
    m_iHeight = expected.biHeight;
    return 0;
}

int CMirel246Dec::decDecode(const unsigned char* in, long inLen, unsigned char* out, long* outLen,
                            int)
{
    if (!m_pContext || !outLen)
        return -1;
    const long room = *outLen;
    *outLen = 0;
    if (!in || inLen <= 0)
        return 0;
    if (inLen > m_lInputRoom) {
        delete[] m_pInput;
        m_pInput = new (std::nothrow) unsigned char[inLen + AV_INPUT_BUFFER_PADDING_SIZE];
        m_lInputRoom = m_pInput ? inLen : 0;
        if (!m_pInput)
            return -1;
    }
    std::memcpy(m_pInput, in, static_cast<size_t>(inLen));
    std::memset(m_pInput + inLen, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    m_pPacket->data = m_pInput;
    m_pPacket->size = static_cast<int>(inLen);
    const int sent = avcodec_send_packet(m_pContext, m_pPacket);
    av_packet_unref(m_pPacket);
    if (sent < 0 && sent != AVERROR(EAGAIN))
        return -1;

    for (;;) {
        const int got = avcodec_receive_frame(m_pContext, m_pFrame);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            break;
        if (got < 0)
            return -1;
        // With no reorder delay one unit gives at most one picture; keep the latest.
        const bool copied = CopyPicture(out, room, outLen);
        av_frame_unref(m_pFrame);
        if (!copied)
            return -1;
    }
    return 0;
}

bool CMirel246Dec::CopyPicture(unsigned char* out, long room, long* outLen) const
{
    const int w = m_pFrame->width;
    const int h = m_pFrame->height;
    if (!Is420(m_pFrame->format) || w != m_iWidth || h != m_iHeight)
        return false;
    const long luma = static_cast<long>(w) * h;
    const long chroma = static_cast<long>(w / 2) * (h / 2);
    const long size = luma * 3 / 2;
    if (!out || size > room)
        return false;
    CopyPlane(out, w, m_pFrame->data[0], m_pFrame->linesize[0], w, h);
    CopyPlane(out + luma, w / 2, m_pFrame->data[2], m_pFrame->linesize[2], w / 2, h / 2);
    CopyPlane(out + luma + chroma, w / 2, m_pFrame->data[1], m_pFrame->linesize[1], w / 2, h / 2);
    *outLen = size;
    return true;
}

int CMirel246Dec::decEnd()
{
    avcodec_free_context(&m_pContext);
    av_packet_free(&m_pPacket);
    av_frame_free(&m_pFrame);
    m_iWidth = 0;
    m_iHeight = 0;
    return 0;
}
