// 16-bit PCM at 16 kHz: the input passed on as it is, in blocks of 1280 bytes.
#pragma once

#include "CAudioEncoderBase.h"

class CPCM16KAudioEncoder : public CAudioEncoderBase
{
public:
    CPCM16KAudioEncoder();

    bool GetEncFormat(const tWAVEFORMATEX& in, tWAVEFORMATEX& out) override;
    bool EncodeData(const void* in, int inLen, void* out, int& outLen) override;
    int ConvertAudioToBuffer(const void* pcm, int len) override;
};
