/*
 * Feeds access units to libavcodec and gives pictures back one per call. Decode passes the unit to
 * Send, has ReceiveAll move whatever the decoder has ready into the queue m_held, then takes the
 * front picture into m_pCurrent. A picture in another layout or range goes through Convert into
 * m_pConverted. The planes in m_picture point into one of those two frames, which is why a picture
 * lasts only until the next call. Open has to succeed first, and there is no lock, so calls on one
 * object must not overlap.
 */
#include "CAvVideoDecoder.h"

#include "CAvLogBridge.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <climits>
#include <cstring>

namespace {

// The layout handed out without conversion.
bool IsPlain420(const AVFrame* frame)
{
    // A frame whose range is unspecified counts as limited and goes out as it is; only an explicit
    // full-range tag sends plain YUV420P to Convert.
    return frame->format == AV_PIX_FMT_YUV420P && frame->color_range != AVCOL_RANGE_JPEG;
}

// The full-range ("J") formats name the same layout as their plain twins; the scaler is given
// the twin and the range apart.
AVPixelFormat PlainLayout(int format, bool& fullRange)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
        fullRange = true;
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        fullRange = true;
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        fullRange = true;
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        fullRange = true;
        return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P:
        fullRange = true;
        return AV_PIX_FMT_YUV411P;
    // fullRange is left as the caller set it, so a YUV422P frame tagged full range stays full
    // range.
    default:
        return static_cast<AVPixelFormat>(format);
    }
}

} // namespace

CAvVideoDecoder::CAvVideoDecoder()
    : m_pContext(nullptr), m_pPacket(nullptr), m_pInput(nullptr), m_pCurrent(nullptr),
      m_pConverted(nullptr), m_pScaler(nullptr), m_scaler(), m_bDraining(false)
{
    std::memset(&m_picture, 0, sizeof(m_picture));
}

CAvVideoDecoder::~CAvVideoDecoder()
{
    Close();
}

CAvVideoDecoder::Result CAvVideoDecoder::Open(Codec codec, int threads)
{
    CAvLogBridge::Install();
    Close();
    const AVCodec* decoder =
        avcodec_find_decoder(codec == CODEC_HEVC ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    if (!decoder)
        return RESULT_ERROR;
    m_pContext = avcodec_alloc_context3(decoder);
    m_pPacket = av_packet_alloc();
    m_pCurrent = av_frame_alloc();
    m_pConverted = av_frame_alloc();
    if (!m_pContext || !m_pPacket || !m_pCurrent || !m_pConverted) {
        // Close copes with a half-built decoder, because the library's free functions accept
        // pointers that are still null.
        Close();
        return RESULT_NO_MEMORY;
    }
    // No frame threads and no wait beyond what the stream's reordering needs.
    m_pContext->flags |= AV_CODEC_FLAG_LOW_DELAY;
    m_pContext->thread_count = threads;
    m_frames.Attach(m_pContext);
    if (avcodec_open2(m_pContext, decoder, nullptr) < 0) {
        Close();
        return RESULT_ERROR;
    }
    return RESULT_OK;
}

void CAvVideoDecoder::Close()
{
    // Held frames, the context and both working frames drop their references before m_frames is
    // released. Each pointer ends up null, so a second Close, or the destructor after one, does
    // nothing more.
    DropHeld();
    avcodec_free_context(&m_pContext);
    av_packet_free(&m_pPacket);
    av_buffer_unref(&m_pInput);
    av_frame_free(&m_pCurrent);
    av_frame_free(&m_pConverted);
    m_frames.Release();
    sws_freeContext(m_pScaler);
    m_pScaler = nullptr;
    m_bDraining = false;
}

void CAvVideoDecoder::DropHeld()
{
    // av_frame_free nulls only the loop's copy of the pointer; the queue still has the old values
    // until it is cleared.
    for (AVFrame* frame : m_held)
        av_frame_free(&frame);
    m_held.clear();
}

CAvVideoDecoder::Result CAvVideoDecoder::Decode(const unsigned char* unit, long length,
                                                unsigned long long stamp,
                                                const Picture*& picture)
{
    picture = nullptr;
    if (!m_pContext)
        return RESULT_ERROR;
    // Ends the life of the picture handed out by the previous call, even if this call fails.
    av_frame_unref(m_pCurrent);

    Result result = RESULT_OK;
    if (unit && length > 0) {
        // After the null packet the decoder refuses input until it is flushed. The flush leaves
        // m_held alone, so pictures of the ended stream not yet handed out come before those of
        // the new one.
        if (m_bDraining) {
            // A unit after the end of a stream begins the next one.
            avcodec_flush_buffers(m_pContext);
            m_bDraining = false;
        }
        result = Send(unit, length, stamp);
    } else if (!m_bDraining) {
        // The null packet is sent once per stream; later empty calls just take from m_held. With
        // three pictures left at the end, three empty calls return one each and the fourth returns
        // null.
        m_bDraining = true;
        avcodec_send_packet(m_pContext, nullptr);
    }
    if (result == RESULT_NO_MEMORY)
        return result;
    // Runs after a rejected unit too, so that pictures finished earlier are queued and not left in
    // the decoder.
    const Result received = ReceiveAll();
    if (result == RESULT_OK)
        result = received;
    // A rejected unit hands nothing out; what is held stays for the next call.
    if (result != RESULT_OK || m_held.empty())
        return result;

    AVFrame* next = m_held.front();
    m_held.pop_front();
    // Moves the buffer references without copying pixels; the emptied frame is then freed.
    av_frame_move_ref(m_pCurrent, next);
    av_frame_free(&next);
    const AVFrame* shown = m_pCurrent;
    if (!IsPlain420(m_pCurrent)) {
        // The picture has left the queue by now, so if conversion fails the next call goes on with
        // the one after it.
        result = Convert(m_pCurrent);
        if (result != RESULT_OK)
            return result;
        shown = m_pConverted;
    }
    // Convert keeps the size, so the decoded frame's width and height hold for the converted
    // planes as well.
    m_picture.width = m_pCurrent->width;
    m_picture.height = m_pCurrent->height;
    for (int i = 0; i < 3; ++i) {
        m_picture.planes[i] = shown->data[i];
        m_picture.strides[i] = shown->linesize[i];
    }
    // Undoes the cast to a signed pts made in Send.
    m_picture.stamp = static_cast<unsigned long long>(m_pCurrent->pts);
    picture = &m_picture;
    return RESULT_OK;
}

CAvVideoDecoder::Result CAvVideoDecoder::Send(const unsigned char* unit, long length,
                                              unsigned long long stamp)
{
    // The packet size is an int, and the buffer needs the padding on top of it.
    if (length > INT_MAX - AV_INPUT_BUFFER_PADDING_SIZE)
        return RESULT_ERROR;
    // A counted packet with the zeroed tail the decoder reads past, so the decoder takes a
    // reference instead of copying it again. Its buffer serves the next unit too once the
    // decoder has let go of it.
    const size_t bytes = static_cast<size_t>(length);
    // Writable means that ours is the only reference left. While the decoder still reads the last
    // unit, overwriting the buffer would corrupt it, so a new one is allocated; the unref gives up
    // just our share of the old one.
    if (!m_pInput || !av_buffer_is_writable(m_pInput) ||
        static_cast<size_t>(m_pInput->size) < bytes + AV_INPUT_BUFFER_PADDING_SIZE) {
        av_buffer_unref(&m_pInput);
        m_pInput = av_buffer_alloc(bytes + AV_INPUT_BUFFER_PADDING_SIZE);
        if (!m_pInput)
            return RESULT_NO_MEMORY;
    }
    std::memcpy(m_pInput->data, unit, bytes);
    std::memset(m_pInput->data + bytes, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    // Clears whatever an early return from a previous call left in the packet.
    av_packet_unref(m_pPacket);
    m_pPacket->buf = av_buffer_ref(m_pInput);
    if (!m_pPacket->buf)
        return RESULT_NO_MEMORY;
    m_pPacket->data = m_pInput->data;
    m_pPacket->size = static_cast<int>(length);
    // The stamp travels with the picture through reordering.
    m_pPacket->pts = static_cast<int64_t>(stamp);
    int sent = avcodec_send_packet(m_pContext, m_pPacket);
    // EAGAIN means the packet was not taken, so the same one can be sent again. ReceiveAll reads
    // until the decoder asks for input, which makes one retry enough.
    if (sent == AVERROR(EAGAIN)) {
        // Pictures are waiting to be taken first.
        const Result received = ReceiveAll();
        if (received != RESULT_OK)
            return received;
        sent = avcodec_send_packet(m_pContext, m_pPacket);
    }
    av_packet_unref(m_pPacket);
    if (sent == AVERROR(ENOMEM))
        return RESULT_NO_MEMORY;
    return sent < 0 ? RESULT_ERROR : RESULT_OK;
}

CAvVideoDecoder::Result CAvVideoDecoder::ReceiveAll()
{
    // Every picture needs a frame of its own, since m_held takes ownership of it. The frame
    // allocated for the last, unsuccessful receive is freed. EAGAIN (more input needed) and end of
    // stream are the normal ways out.
    for (;;) {
        AVFrame* frame = av_frame_alloc();
        if (!frame)
            return RESULT_NO_MEMORY;
        const int got = avcodec_receive_frame(m_pContext, frame);
        if (got < 0) {
            av_frame_free(&frame);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return RESULT_OK;
            return got == AVERROR(ENOMEM) ? RESULT_NO_MEMORY : RESULT_ERROR;
        }
        m_held.push_back(frame);
    }
}

CAvVideoDecoder::Result CAvVideoDecoder::Convert(const AVFrame* frame)
{
    const int width = frame->width;
    const int height = frame->height;
    bool fullRange = frame->color_range == AVCOL_RANGE_JPEG;
    // May also turn fullRange on: a YUVJ420P frame with no range tag becomes YUV420P with
    // fullRange true, so its values are still squeezed into limited range.
    const AVPixelFormat layout = PlainLayout(frame->format, fullRange);
    // The scaler is kept while size, layout and range stay the same, and rebuilt when one of them
    // changes in mid-stream.
    if (!m_pScaler || m_scaler.width != width || m_scaler.height != height ||
        m_scaler.format != layout || m_scaler.fullRange != fullRange) {
        sws_freeContext(m_pScaler);
        // The ranges are set before the scaler is made: it picks a plain copy for equal
        // layouts when it believes the ranges equal too.
        m_pScaler = sws_alloc_context();
        if (!m_pScaler)
            return RESULT_NO_MEMORY;
        av_opt_set_int(m_pScaler, "srcw", width, 0);
        av_opt_set_int(m_pScaler, "srch", height, 0);
        av_opt_set_int(m_pScaler, "src_format", layout, 0);
        av_opt_set_int(m_pScaler, "src_range", fullRange ? 1 : 0, 0);
        av_opt_set_int(m_pScaler, "dstw", width, 0);
        av_opt_set_int(m_pScaler, "dsth", height, 0);
        av_opt_set_int(m_pScaler, "dst_format", AV_PIX_FMT_YUV420P, 0);
        av_opt_set_int(m_pScaler, "dst_range", 0, 0);
        av_opt_set_int(m_pScaler, "sws_flags", SWS_BICUBIC, 0);
        if (sws_init_context(m_pScaler, nullptr, nullptr) < 0) {
            sws_freeContext(m_pScaler);
            m_pScaler = nullptr;
            return RESULT_ERROR;
        }
        // Recorded only once the scaler works; after a failure m_pScaler is null, which forces a
        // rebuild next time.
        m_scaler = {width, height, layout, fullRange};
    }

    // The buffer is reused while the size stays the same, so each conversion overwrites the one
    // before.
    if (m_pConverted->width != width || m_pConverted->height != height ||
        !m_pConverted->data[0]) {
        av_frame_unref(m_pConverted);
        m_pConverted->format = AV_PIX_FMT_YUV420P;
        m_pConverted->width = width;
        m_pConverted->height = height;
        // Alignment 0 lets the library choose, so strides may be larger than the plane width.
        if (av_frame_get_buffer(m_pConverted, 0) < 0)
            return RESULT_NO_MEMORY;
    }
    // The whole frame goes in as one slice, so fewer output rows than height means the conversion
    // is incomplete.
    if (sws_scale(m_pScaler, frame->data, frame->linesize, 0, height, m_pConverted->data,
                  m_pConverted->linesize) != height)
        return RESULT_ERROR;
    return RESULT_OK;
}
