// H.265 pictures in YV12 through the outside decoder kit.
#pragma once

#include "CVideoDecoderBase.h"
#include "IHW265D.h"

class CH265VideoDecoder : public CVideoDecoderBase
{
public:
    CH265VideoDecoder();
    // Ends a running decode too, so no kit handle outlives the wrapper.
    ~CH265VideoDecoder() override;

    bool DecodeVideo(unsigned char* in, long inLen, unsigned char* out, long& outLen) override;
    bool DecodeStampedVideo(unsigned char* in, long inLen, unsigned long long stamp,
                            unsigned char* out, long& outLen,
                            unsigned long long& pictureStamp) override;
    bool DecodeBegin(tagBITMAPINFOHEADER& in, tagBITMAPINFOHEADER& out) override;
    bool DecodeEnd() override;
    bool GetFormat(tagBITMAPINFOHEADER& in, tagBITMAPINFOHEADER& out) override;

    static void* HW265D_Malloc(unsigned int channel, unsigned int size);
    static void HW265D_Free(unsigned int channel, void* block);
    static void HW265D_Log(unsigned int channel, int level, char* format, ...);

private:
    IHW265D_HANDLE m_hDecoder;
    HW265D_CREATE_PARAMS m_createParams;
    HW265D_OUTPUT m_output;
};
