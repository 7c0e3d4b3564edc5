// Audio encoders by codec id: 0 PCM 16 kHz, 1 G.711 A-law, 2 IMA ADPCM (DVI4) and 3 G.711
// A-law, both in HiSilicon framed blocks. Mu-law cannot be encoded.
#pragma once

class CAudioEncoderBase;

class CEncoderFactory
{
public:
    // A new encoder owned by the caller, or null for another id.
    static CAudioEncoderBase* CreateAudioEncoder(unsigned int codec);
};
