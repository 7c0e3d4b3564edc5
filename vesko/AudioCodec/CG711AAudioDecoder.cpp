/*
 * Expands A-law bytes one by one into 16-bit samples at 8 kHz.
 */
#include "CG711AAudioDecoder.h"

int CG711AAudioDecoder::alaw2linear(unsigned char alaw)
{
    // Undoes the bit inversion of the line code: 0xD5 becomes 0x80, segment 0 and positive, and
    // yields 8.
    alaw ^= 0x55;
    int t = (alaw & 0x0F) << 4;
    const int seg = (alaw & 0x70) >> 4;
    if (seg == 0) {
        t += 8;
    } else {
        // Adds the implied leading bit (0x100) and half a step.
        t += 0x108;
        t <<= seg - 1;
    }
    return (alaw & 0x80) ? t : -t;
}

bool CG711AAudioDecoder::DecodeAudio(const void* in, int inLen, void* out, long& outLen)
{
    return ExpandBytes(in, inLen, out, outLen, &alaw2linear);
}

bool CG711AAudioDecoder::GetDecFormat(const ZORM_DEFINE::_frame_extension_info& ext,
                                      tWAVEFORMATEX& format)
{
    FillFormat(format, ext.standardOrChannels, 8000, 16000, 2, 16);
    return true;
}
