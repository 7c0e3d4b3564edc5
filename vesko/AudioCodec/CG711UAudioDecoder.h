// G.711 mu-law: one byte per sample.
#pragma once

#include "CAudioDecoderBase.h"

class CG711UAudioDecoder : public CAudioDecoderBase
{
public:
    bool DecodeAudio(const void* in, int inLen, void* out, long& outLen) override;
    bool GetDecFormat(const ZORM_DEFINE::_frame_extension_info& ext,
                      tWAVEFORMATEX& format) override;

    // Expands one mu-law byte to a sample within ±32124; the signature is the one ExpandBytes
    // takes as its table function.
    static int ulaw2linear(unsigned char ulaw);
};
