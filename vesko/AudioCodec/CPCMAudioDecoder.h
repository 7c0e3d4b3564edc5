// 16-bit linear PCM: the payload is the samples.
#pragma once

#include "CAudioDecoderBase.h"

class CPCMAudioDecoder : public CAudioDecoderBase
{
public:
    bool DecodeAudio(const void* in, int inLen, void* out, long& outLen) override;
    bool GetDecFormat(const ZORM_DEFINE::_frame_extension_info& ext,
                      tWAVEFORMATEX& format) override;
};
