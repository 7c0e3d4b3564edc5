// IMA ADPCM (DVI4) in HiSilicon framed blocks. Each block starts with the coder state it was
// encoded from: s16 predicted sample, u8 step index, one unused byte.
#pragma once

#include "CADPCMAudioDecoder.h"

class CHisiADPCMDVI4AudioDecoder : public CADPCMAudioDecoder
{
public:
    static constexpr int STATE_HEAD_LENGTH = 4;

    bool DecodeAudio(const void* in, int inLen, void* out, long& outLen) override;
};
