/*
 * Wraps CAvVideoDecoder in a C-style handle interface. Create places a Decoder in memory from the
 * caller's allocator and hands it out as the opaque handle; DecodeAU feeds it one unit and
 * translates the result into status, sizes and plane pointers; Delete tears it down through the
 * caller's free function. The create parameters are kept beside the decoder because logging, the
 * size check and the final free all need them later.
 */
#include "IHW265D.h"

#include "CAvVideoDecoder.h"

#include <cstring>
#include <new>

namespace {

struct Decoder {
    HW265D_CREATE_PARAMS params;
    CAvVideoDecoder decoder;
};

void Log(const Decoder& d, int level, const char* text)
{
    // The text travels as an argument of a fixed "%s", so a percent sign in it is not read as a
    // format. The cast is there because the callback takes a non-const format.
    if (d.params.pfnLog)
        d.params.pfnLog(d.params.uiChannelID, level, const_cast<char*>("%s"), text);
}

void Destroy(Decoder* d)
{
    // Copied out first: the free function and channel id live inside the block that is about to be
    // destroyed and released.
    const HW265D_CREATE_PARAMS params = d->params;
    d->~Decoder();
    params.pfnFree(params.uiChannelID, d);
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
    // Built in place in the caller's block, so it must end through Destroy and not through delete.
    Decoder* d = new (block) Decoder();
    // Has to come before the decoder is opened, because the failure path below logs and frees
    // through these parameters.
    d->params = *params;
    // Threads only when asked for.
    const CAvVideoDecoder::Result opened =
        d->decoder.Open(CAvVideoDecoder::CODEC_HEVC, params->iThreadType == 0 ? 1 : 0);
    if (opened != CAvVideoDecoder::RESULT_OK) {
        Log(*d, HW265D_LOG_ERROR, "cannot open the H.265 decoder");
        Destroy(d);
        return opened == CAvVideoDecoder::RESULT_NO_MEMORY ? HW265D_ERR_MEMORY : HW265D_ERR_PARAM;
    }
    *handle = d;
    return HW265D_OK;
}

int IHW265D_DecodeAU(IHW265D_HANDLE handle, const HW265D_INPUT* input, HW265D_OUTPUT* output)
{
    if (!handle || !input || !output)
        return HW265D_ERR_PARAM;
    Decoder* d = static_cast<Decoder*>(handle);
    // Cleared before decoding, so after a failure or a unit without a picture the plane pointers
    // are null and the status asks for more data.
    std::memset(output, 0, sizeof(*output));
    output->iDecodeStatus = HW265D_NEED_MORE_DATA;

    // An empty or null unit counts as the end of the stream, just like the flag, so it is no
    // harmless way to poll for a picture.
    const bool end = input->iStreamEnd || input->uiStreamLen == 0 || !input->pStream;
    const CAvVideoDecoder::Picture* picture = nullptr;
    const CAvVideoDecoder::Result result =
        d->decoder.Decode(end ? nullptr : input->pStream, end ? 0 : input->uiStreamLen,
                          input->ullTimeStamp, picture);
    if (result == CAvVideoDecoder::RESULT_NO_MEMORY)
        return HW265D_ERR_MEMORY;
    if (result != CAvVideoDecoder::RESULT_OK)
        return HW265D_ERR_DECODE;
    // Still a success: the status set above tells the caller that no picture came out.
    if (!picture)
        return HW265D_OK;
    // Checked on the decoded picture, as its size is known only now. With a 1920x1080 limit, a
    // 1920x1088 picture is refused and its planes are not handed out.
    if (picture->width > d->params.iMaxWidth || picture->height > d->params.iMaxHeight) {
        Log(*d, HW265D_LOG_ERROR, "picture larger than the decoder was made for");
        return HW265D_ERR_DECODE;
    }
    output->iDecodeStatus = HW265D_PICTURE_READY;
    output->iWidth = picture->width;
    output->iHeight = picture->height;
    output->iLumaStride = picture->strides[0];
    output->iChromaStride = picture->strides[1];
    output->pY = picture->planes[0];
    output->pU = picture->planes[1];
    output->pV = picture->planes[2];
    output->ullTimeStamp = picture->stamp;
    return HW265D_OK;
}

int IHW265D_Delete(IHW265D_HANDLE handle)
{
    if (!handle)
        return HW265D_ERR_PARAM;
    Destroy(static_cast<Decoder*>(handle));
    return HW265D_OK;
}
