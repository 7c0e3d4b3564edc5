// G.711 mu-law in HiSilicon framed blocks.
#pragma once

#include "CG711UAudioDecoder.h"

class CHisiG711UAudioDecoder : public CG711UAudioDecoder
{
public:
    bool DecodeAudio(const void* in, int inLen, void* out, long& outLen) override;
};
