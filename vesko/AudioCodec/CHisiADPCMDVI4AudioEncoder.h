// IMA ADPCM (DVI4) at 8 kHz in one HiSilicon framed block that starts with the coder state the
// block was encoded from.
#pragma once

#include "CADPCMAudioEncoder.h"

class CHisiADPCMDVI4AudioEncoder : public CADPCMAudioEncoder
{
public:
    CHisiADPCMDVI4AudioEncoder();

    bool EncodeData(const void* in, int inLen, void* out, int& outLen) override;
    int ConvertAudioToBuffer(const void* pcm, int len) override;
};
