#include "IHW265D.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <cstring>
#include <new>

namespace {

struct Decoder {
    HW265D_CREATE_PARAMS params;
    AVCodecContext* context;
    AVPacket* packet;
    AVFrame* picture; // the picture handed out by the last call
    AVFrame* spare;
    unsigned char* input; // the unit with the zeroed tail the decoder reads past
    unsigned int inputRoom;
    bool draining;
};

void Log(const Decoder& d, int level, const char* text)
{
    if (d.params.pfnLog)
        d.params.pfnLog(d.params.uiChannelID, level, const_cast<char*>("%s"), text);
}

void Destroy(Decoder* d)
{
    avcodec_free_context(&d->context);
    av_packet_free(&d->packet);
    av_frame_free(&d->picture);
    av_frame_free(&d->spare);
    if (d->input)
        d->params.pfnFree(d->params.uiChannelID, d->input);
    const HW265D_CREATE_PARAMS params = d->params;
    d->~Decoder();
    params.pfnFree(params.uiChannelID, d);
}

bool Is420(int format)
{
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}

int SendUnit(Decoder* d, const HW265D_INPUT* input)
{
    if (input->iStreamEnd || input->uiStreamLen == 0 || !input->pStream) {
        if (d->draining)
            return 0;
        d->draining = true;
        return avcodec_send_packet(d->context, nullptr);
    }
    if (d->draining) {
        avcodec_flush_buffers(d->context);
        d->draining = false;
    }
    if (input->uiStreamLen > d->inputRoom) {
        if (d->input)
            d->params.pfnFree(d->params.uiChannelID, d->input);
        d->input = static_cast<unsigned char*>(d->params.pfnMalloc(
            d->params.uiChannelID, input->uiStreamLen + AV_INPUT_BUFFER_PADDING_SIZE));
        d->inputRoom = d->input ? input->uiStreamLen : 0;
        if (!d->input)
            return AVERROR(ENOMEM);
    }
    std::memcpy(d->input, input->pStream, input->uiStreamLen);
    std::memset(d->input + input->uiStreamLen, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    d->packet->data = d->input;
    d->packet->size = static_cast<int>(input->uiStreamLen);
    const int sent = avcodec_send_packet(d->context, d->packet);
    av_packet_unref(d->packet);
    return sent;
}

} // namespace

int IHW265D_Create(IHW265D_HANDLE* handle, const HW265D_CREATE_PARAMS* params)
{
    if (!handle || !params || !params->pfnMalloc || !params->pfnFree || params->iMaxWidth <= 0 ||
        params->iMaxHeight <= 0)
        return HW265D_ERR_PARAM;
    *handle = nullptr;
    void* block = params->pfnMalloc(params->uiChannelID, sizeof(Decoder));
    if (!block)
        return HW265D_ERR_MEMORY;
    Decoder* d = new (block) Decoder();
    d->params = *params;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_HEVC);
    d->context = codec ? avcodec_alloc_context3(codec) : nullptr;
    d->packet = av_packet_alloc();
    d->picture = av_frame_alloc();
    d->spare = av_frame_alloc();
    if (!d->context || !d->packet || !d->picture || !d->spare) {
        Destroy(d);
        return HW265D_ERR_MEMORY;
    }
    // Pictures leave in decode order at once; threads only when asked for.
    d->context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    d->context->thread_count = params->iThreadType == 0 ? 1 : 0;
    if (avcodec_open2(d->context, codec, nullptr) < 0) {
        Log(*d, HW265D_LOG_ERROR, "cannot open the H.265 decoder");
        Destroy(d);
        return HW265D_ERR_PARAM;
    }
    *handle = d;
    return HW265D_OK;
}

int IHW265D_DecodeAU(IHW265D_HANDLE handle, const HW265D_INPUT* input, HW265D_OUTPUT* output)
{
    if (!handle || !input || !output)
        return HW265D_ERR_PARAM;
    Decoder* d = static_cast<Decoder*>(handle);
    std::memset(output, 0, sizeof(*output));
    output->iDecodeStatus = HW265D_NEED_MORE_DATA;
    av_frame_unref(d->picture);

    const int sent = SendUnit(d, input);
    if (sent == AVERROR(ENOMEM))
        return HW265D_ERR_MEMORY;
    if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF)
        return HW265D_ERR_DECODE;

    bool got = false;
    for (;;) {
        const int r = avcodec_receive_frame(d->context, d->spare);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            break;
        if (r < 0)
            return HW265D_ERR_DECODE;
        av_frame_unref(d->picture);
        av_frame_move_ref(d->picture, d->spare);
        got = true;
    }
    if (!got)
        return HW265D_OK;
    const AVFrame* f = d->picture;
    if (!Is420(f->format) || f->width > d->params.iMaxWidth || f->height > d->params.iMaxHeight) {
        Log(*d, HW265D_LOG_ERROR, "picture format or size not supported");
        av_frame_unref(d->picture);
        return HW265D_ERR_DECODE;
    }
    output->iDecodeStatus = HW265D_PICTURE_READY;
    output->iWidth = f->width;
    output->iHeight = f->height;
    output->iLumaStride = f->linesize[0];
    output->iChromaStride = f->linesize[1];
    output->pY = f->data[0];
    output->pU = f->data[1];
    output->pV = f->data[2];
    return HW265D_OK;
}

int IHW265D_Delete(IHW265D_HANDLE handle)
{
    if (!handle)
        return HW265D_ERR_PARAM;
    Destroy(static_cast<Decoder*>(handle));
    return HW265D_OK;
}
