/*
 * Expands mu-law bytes one by one into 16-bit samples at 8 kHz.
 */
#include "CG711UAudioDecoder.h"

int CG711UAudioDecoder::ulaw2linear(unsigned char ulaw)
{
    const int bias = 0x84;
    ulaw = static_cast<unsigned char>(~ulaw);
    // The bias goes in before the shift and out after it: 0x80 inverts to 0x7F, giving 252 << 7 =
    // 32256, less 132 = 32124.
    int t = ((ulaw & 0x0F) << 3) + bias;
    t <<= (ulaw & 0x70) >> 4;
    return (ulaw & 0x80) ? (bias - t) : (t - bias);
}

bool CG711UAudioDecoder::DecodeAudio(const void* in, int inLen, void* out, long& outLen)
{
    return ExpandBytes(in, inLen, out, outLen, &ulaw2linear);
}

bool CG711UAudioDecoder::GetDecFormat(const ZORM_DEFINE::_frame_extension_info& ext,
                                      tWAVEFORMATEX& format)
{
    FillFormat(format, ext.standardOrChannels, 8000, 16000, 2, 16);
    return true;
}
