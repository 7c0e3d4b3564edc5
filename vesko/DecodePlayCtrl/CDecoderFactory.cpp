/*
 * Turns a codec number into a newly allocated decoder that the caller owns; nothing here begins
 * the decoder or keeps a reference to it.
 */
#include "CDecoderFactory.h"

#include "CG711AAudioDecoder.h"
#include "CG711UAudioDecoder.h"
#include "CH264VideoDecoder.h"
#include "CH265VideoDecoder.h"
#include "CHisiADPCMDVI4AudioDecoder.h"
#include "CHisiG711AAudioDecoder.h"
#include "CHisiG711UAudioDecoder.h"
#include "CPCMAudioDecoder.h"

// Ids 4 and 5 have no case and fall to the default like any unknown id, so test for null.
CAudioDecoderBase* CDecoderFactory::CreateAudioDecoder(unsigned int codec)
{
    switch (codec) {
    case 0:
        return new CPCMAudioDecoder();
    case 1:
        return new CG711AAudioDecoder();
    case 2:
        return new CHisiADPCMDVI4AudioDecoder();
    case 3:
        return new CHisiG711AAudioDecoder();
    case 6:
        return new CG711UAudioDecoder();
    case 7:
        return new CHisiG711UAudioDecoder();
    default:
        return nullptr;
    }
}

CVideoDecoderBase* CDecoderFactory::CreateVideoDecoder(unsigned int fourcc)
{
    // The match is exact, so a lower-case "h264" gives null.
    switch (fourcc) {
    case FOURCC_H264:
        return new CH264VideoDecoder();
    case FOURCC_HEVC:
        return new CH265VideoDecoder();
    default:
        return nullptr;
    }
}
