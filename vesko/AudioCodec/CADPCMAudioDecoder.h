// IMA ADPCM without framing: two samples per byte; the coder state runs on from call to call.
#pragma once

#include "AdpcmCodec.h"
#include "CAudioDecoderBase.h"

class CADPCMAudioDecoder : public CAudioDecoderBase
{
public:
    CADPCMAudioDecoder();

    bool DecodeAudio(const void* in, int inLen, void* out, long& outLen) override;
    bool GetDecFormat(const ZORM_DEFINE::_frame_extension_info& ext,
                      tWAVEFORMATEX& format) override;

protected:
    adpcm_state m_state;
};
