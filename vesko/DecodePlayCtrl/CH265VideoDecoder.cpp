/*
 * Decodes H.265 through the HW265D library and packs each finished picture into the caller's
 * buffer as YV12. GetFormat describes the output, DecodeBegin creates the decoder for that width
 * and height, the decode calls feed it, and DecodeEnd deletes it. The size stored in
 * m_createParams at the start is the one every later picture must match.
 */
#include "CH265VideoDecoder.h"

#include <cstdlib>
#include <cstring>

namespace {

const std::uint32_t kFourccYV12 = 0x32315659; // "YV12"
const int kMaxSide = 8192;

void CopyRows(unsigned char* dst, int width, const unsigned char* src, int stride, int rows)
{
    // Rows without padding go in one copy, which lets large planes bypass the cache.
    if (stride == width) {
        std::memcpy(dst, src, static_cast<size_t>(width) * static_cast<size_t>(rows));
        return;
    }
    for (int r = 0; r < rows; ++r)
        std::memcpy(dst + static_cast<long>(r) * width, src + static_cast<long>(r) * stride,
                    static_cast<size_t>(width));
}

} // namespace

CH265VideoDecoder::CH265VideoDecoder() : m_hDecoder(nullptr)
{
    std::memset(&m_createParams, 0, sizeof(m_createParams));
    std::memset(&m_output, 0, sizeof(m_output));
}

CH265VideoDecoder::~CH265VideoDecoder()
{
    DecodeEnd();
}

void* CH265VideoDecoder::HW265D_Malloc(unsigned int, unsigned int size)
{
    return std::malloc(size);
}

void CH265VideoDecoder::HW265D_Free(unsigned int, void* block)
{
    std::free(block);
}

void CH265VideoDecoder::HW265D_Log(unsigned int, int, char*, ...) {}

bool CH265VideoDecoder::GetFormat(tagBITMAPINFOHEADER& in, tagBITMAPINFOHEADER& out)
{
    // The side limit also keeps the size computation below within 32 bits: 8192 x 8192 x 3 is
    // 201326592.
    if (in.biWidth <= 0 || in.biHeight <= 0 || in.biWidth > kMaxSide || in.biHeight > kMaxSide)
        return false;
    std::memset(&out, 0, sizeof(out));
    out.biSize = in.biSize;
    out.biWidth = in.biWidth;
    out.biHeight = in.biHeight;
    out.biPlanes = in.biPlanes;
    out.biBitCount = in.biBitCount;
    out.biXPelsPerMeter = in.biXPelsPerMeter;
    out.biYPelsPerMeter = in.biYPelsPerMeter;
    out.biClrUsed = in.biClrUsed;
    out.biClrImportant = in.biClrImportant;
    out.biSizeImage =
        static_cast<std::uint32_t>(in.biWidth) * static_cast<std::uint32_t>(in.biHeight) * 3 / 2;
    out.biCompression = kFourccYV12;
    return true;
}

bool CH265VideoDecoder::DecodeBegin(tagBITMAPINFOHEADER&, tagBITMAPINFOHEADER& out)
{
    // A repeated begin deletes the earlier decoder first; its handle would otherwise be
    // overwritten and leak.
    DecodeEnd();
    m_createParams.uiChannelID = 0;
    // The size comes from the output format, so that must be filled in, as GetFormat does, before
    // this call.
    m_createParams.iMaxWidth = out.biWidth;
    m_createParams.iMaxHeight = out.biHeight;
    m_createParams.iMaxRefFrames = 1;
    m_createParams.iThreadType = 0;
    m_createParams.iOutputOrder = 0;
    m_createParams.pfnMalloc = &HW265D_Malloc;
    m_createParams.pfnFree = &HW265D_Free;
    m_createParams.pfnLog = &HW265D_Log;
    return IHW265D_Create(&m_hDecoder, &m_createParams) == 0;
}

bool CH265VideoDecoder::DecodeVideo(unsigned char* in, long inLen, unsigned char* out,
                                    long& outLen)
{
    unsigned long long pictureStamp;
    return DecodeStampedVideo(in, inLen, 0, out, outLen, pictureStamp);
}

bool CH265VideoDecoder::DecodeStampedVideo(unsigned char* in, long inLen, unsigned long long stamp,
                                           unsigned char* out, long& outLen,
                                           unsigned long long& pictureStamp)
{
    // outLen carries the buffer size in and the bytes written out. It is zeroed at once, so every
    // early return reports no picture.
    const long room = outLen;
    outLen = 0;
    if (!m_hDecoder)
        return false;
    HW265D_INPUT input;
    std::memset(&input, 0, sizeof(input));
    input.pStream = in;
    input.uiStreamLen = inLen > 0 ? static_cast<unsigned int>(inLen) : 0;
    // An input of length 0 or below is passed on as the end of the stream.
    input.iStreamEnd = inLen <= 0 ? 1 : 0;
    input.ullTimeStamp = stamp;
    if (IHW265D_DecodeAU(m_hDecoder, &input, &m_output) != 0)
        return false;
    // Success without a picture: outLen stays 0 and pictureStamp is left unset, so callers must
    // check outLen before using either.
    if (m_output.iDecodeStatus != HW265D_PICTURE_READY)
        return true;

    // Only pictures of the begun size fit the frames the engine allocated for it.
    const int w = m_output.iWidth;
    const int h = m_output.iHeight;
    if (w != m_createParams.iMaxWidth || h != m_createParams.iMaxHeight)
        return false;
    const long luma = static_cast<long>(w) * h;
    const long chroma = static_cast<long>(w / 2) * (h / 2);
    // A 1920 x 1080 picture needs 3110400 bytes.
    if (!out || luma * 3 / 2 > room)
        return false;
    CopyRows(out, w, m_output.pY, m_output.iLumaStride, h);
    // YV12 stores V before U: at 1920 x 1080, V starts at byte 2073600 and U at 2592000.
    if (h >= 2) {
        CopyRows(out + luma, w / 2, m_output.pV, m_output.iChromaStride, h / 2);
        CopyRows(out + luma + chroma, w / 2, m_output.pU, m_output.iChromaStride, h / 2);
    }
    outLen = luma * 3 / 2;
    // Taken from the output, not from the stamp argument, since the picture may belong to an
    // earlier input.
    pictureStamp = m_output.ullTimeStamp;
    return true;
}

bool CH265VideoDecoder::DecodeEnd()
{
    // Clearing the handle makes a second call harmless, which the destructor and DecodeBegin rely
    // on.
    if (m_hDecoder) {
        IHW265D_Delete(m_hDecoder);
        m_hDecoder = nullptr;
    }
    return true;
}
