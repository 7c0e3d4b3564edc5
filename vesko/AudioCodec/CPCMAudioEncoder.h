// 16-bit PCM at 8 kHz: 16 kHz input halved, passed on as it is.
#pragma once

#include "CAudioEncoderBase.h"

class CPCMAudioEncoder : public CAudioEncoderBase
{
public:
    CPCMAudioEncoder();

    bool GetEncFormat(const tWAVEFORMATEX& in, tWAVEFORMATEX& out) override;
    bool EncodeData(const void* in, int inLen, void* out, int& outLen) override;
    int ConvertAudioToBuffer(const void* pcm, int len) override;

    // Copies the block; shared with the 16 kHz form.
    static bool CopyBlock(const void* in, int inLen, void* out, int& outLen);
};
