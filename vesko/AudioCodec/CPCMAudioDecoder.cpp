/*
 * Copies samples through unchanged and takes their format from the frame extension, as PCM has no
 * fixed rate or width.
 */
#include "CPCMAudioDecoder.h"

#include <cstring>

bool CPCMAudioDecoder::DecodeAudio(const void* in, int inLen, void* out, long& outLen)
{
    if (!in || !out || inLen < 0 || inLen > outLen)
        return false;
    std::memcpy(out, in, static_cast<size_t>(inLen));
    outLen = inLen;
    return true;
}

bool CPCMAudioDecoder::GetDecFormat(const ZORM_DEFINE::_frame_extension_info& ext,
                                    tWAVEFORMATEX& format)
{
    const unsigned channels = ext.standardOrChannels;
    const unsigned bits = ext.u.audio.bitsPerSample;
    // Block align is the bytes of one sample across the channels: 2 channels of 16 bits give 4.
    FillFormat(format, channels, ext.v.sampleRate, ext.u.audio.avgBytesPerSec, channels * bits / 8,
               bits);
    return true;
}
