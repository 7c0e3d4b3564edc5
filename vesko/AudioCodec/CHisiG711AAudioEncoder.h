// G.711 A-law at 8 kHz in one HiSilicon framed block.
#pragma once

#include "CG711AAudioEncoder.h"

class CHisiG711AAudioEncoder : public CG711AAudioEncoder
{
public:
    CHisiG711AAudioEncoder();

    bool GetEncFormat(const tWAVEFORMATEX& in, tWAVEFORMATEX& out) override;
    bool EncodeData(const void* in, int inLen, void* out, int& outLen) override;
};
