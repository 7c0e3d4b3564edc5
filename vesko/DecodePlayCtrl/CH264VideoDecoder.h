// H.264 pictures in YV12 through the outside decoder.
#pragma once

#include "CMirel246Dec.h"
#include "CVideoDecoderBase.h"

class CH264VideoDecoder : public CVideoDecoderBase
{
public:
    bool DecodeVideo(unsigned char* in, long inLen, unsigned char* out, long& outLen) override;
    bool DecodeStampedVideo(unsigned char* in, long inLen, unsigned long long stamp,
                            unsigned char* out, long& outLen,
                            unsigned long long& pictureStamp) override;
    bool DecodeBegin(tagBITMAPINFOHEADER& in, tagBITMAPINFOHEADER& out) override;
    bool DecodeEnd() override;
    bool GetFormat(tagBITMAPINFOHEADER& in, tagBITMAPINFOHEADER& out) override;

private:
    // Held by value: each CH264VideoDecoder has its own decoder, created and destroyed with it, so
    // two streams need two objects, and calls on one object all act on the same decoder state.
    CMirel246Dec m_decoder;
};
