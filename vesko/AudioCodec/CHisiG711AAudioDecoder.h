// G.711 A-law in HiSilicon framed blocks.
#pragma once

#include "CG711AAudioDecoder.h"

class CHisiG711AAudioDecoder : public CG711AAudioDecoder
{
public:
    bool DecodeAudio(const void* in, int inLen, void* out, long& outLen) override;
};
