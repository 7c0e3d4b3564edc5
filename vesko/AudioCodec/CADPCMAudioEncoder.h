// IMA ADPCM at 8 kHz: 16 kHz input halved, two samples per byte; the coder state runs on from
// block to block.
#pragma once

#include "AdpcmCodec.h"
#include "CAudioEncoderBase.h"

class CADPCMAudioEncoder : public CAudioEncoderBase
{
public:
    explicit CADPCMAudioEncoder(int bufferSize);

    bool GetEncFormat(const tWAVEFORMATEX& in, tWAVEFORMATEX& out) override;
    bool EncodeData(const void* in, int inLen, void* out, int& outLen) override;
    virtual int ConvertAudioData(const void* pcm, int len);

protected:
    // Codes inLen bytes of samples at out; false when the codes do not fit in room.
    bool EncodeSamples(const void* in, int inLen, unsigned char* out, int room);

    adpcm_state m_state;
};
