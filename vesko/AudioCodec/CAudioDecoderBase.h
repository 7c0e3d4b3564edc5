// Audio decoder: one frame payload in, 16-bit linear PCM out.
#pragma once

#include "StreamHeader.h"
#include "Vesko.h"

class CAudioDecoderBase
{
public:
    virtual ~CAudioDecoderBase() {}

    // On entry outLen is the room at out; on success it is the bytes of samples written.
    // False, with nothing promised at out, for a malformed payload or samples that do not fit.
    virtual bool DecodeAudio(const void* in, int inLen, void* out, long& outLen) = 0;
    // The format of the samples DecodeAudio delivers for a stream with this codec extension.
    virtual bool GetDecFormat(const ZORM_DEFINE::_frame_extension_info& ext,
                              tWAVEFORMATEX& format) = 0;

protected:
    // Expands each input byte through the table function into one 16-bit sample.
    static bool ExpandBytes(const void* in, int inLen, void* out, long& outLen,
                            int (*expand)(unsigned char))
    {
        if (!in || !out || inLen < 0 || 2L * inLen > outLen)
            return false;
        const unsigned char* src = static_cast<const unsigned char*>(in);
        short* dst = static_cast<short*>(out);
        for (int i = 0; i < inLen; ++i)
            dst[i] = static_cast<short>(expand(src[i]));
        outLen = 2L * inLen;
        return true;
    }

    static void FillFormat(tWAVEFORMATEX& format, unsigned channels, unsigned rate,
                           unsigned avgBytes, unsigned blockAlign, unsigned bits)
    {
        format.wFormatTag = 1;
        format.nChannels = static_cast<std::uint16_t>(channels);
        format.nSamplesPerSec = rate;
        format.nAvgBytesPerSec = avgBytes;
        format.nBlockAlign = static_cast<std::uint16_t>(blockAlign);
        format.wBitsPerSample = static_cast<std::uint16_t>(bits);
        format.cbSize = 18;
    }
};
