// G.711 A-law: one byte per sample.
#pragma once

#include "CAudioDecoderBase.h"

class CG711AAudioDecoder : public CAudioDecoderBase
{
public:
    bool DecodeAudio(const void* in, int inLen, void* out, long& outLen) override;
    bool GetDecFormat(const ZORM_DEFINE::_frame_extension_info& ext,
                      tWAVEFORMATEX& format) override;

    // Expands one A-law byte to linear; static so that ExpandBytes can take it as a plain function
    // pointer.
    static int alaw2linear(unsigned char alaw);
};
