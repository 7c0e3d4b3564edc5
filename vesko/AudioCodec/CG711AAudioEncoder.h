// G.711 A-law at 8 kHz: 16 kHz input halved, one byte per sample.
#pragma once

#include "CAudioEncoderBase.h"

class CG711AAudioEncoder : public CAudioEncoderBase
{
public:
    explicit CG711AAudioEncoder(int bufferSize);

    bool GetEncFormat(const tWAVEFORMATEX& in, tWAVEFORMATEX& out) override;
    bool EncodeData(const void* in, int inLen, void* out, int& outLen) override;
    int ConvertAudioToBuffer(const void* pcm, int len) override;

    static unsigned char linear2alaw(int pcm);

protected:
    // A-law bytes of inLen bytes of samples, written at out; false when they do not fit in room.
    static bool EncodeSamples(const void* in, int inLen, unsigned char* out, int room);

    static const short m_sSegmentTable[8];
};
