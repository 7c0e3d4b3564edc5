/*
 * Forwards the video decoder interface to one outside decoder object, turning its result code,
 * where 0 means success, into a bool.
 */
#include "CH264VideoDecoder.h"

bool CH264VideoDecoder::DecodeVideo(unsigned char* in, long inLen, unsigned char* out,
                                    long& outLen)
{
    // outLen goes in by address, so the decoder can both read the caller's value and replace it.
    return m_decoder.decDecode(in, inLen, out, &outLen, 1) == 0;
}

bool CH264VideoDecoder::DecodeStampedVideo(unsigned char* in, long inLen, unsigned long long stamp,
                                           unsigned char* out, long& outLen,
                                           unsigned long long& pictureStamp)
{
    return m_decoder.decDecode(in, inLen, out, &outLen, 1, stamp, &pictureStamp) == 0;
}

bool CH264VideoDecoder::DecodeBegin(tagBITMAPINFOHEADER& in, tagBITMAPINFOHEADER& out)
{
    return m_decoder.decBegin(&in, &out) == 0;
}

bool CH264VideoDecoder::DecodeEnd()
{
    // Whatever decEnd reports is not passed on; ending always counts as success.
    m_decoder.decEnd();
    return true;
}

bool CH264VideoDecoder::GetFormat(tagBITMAPINFOHEADER& in, tagBITMAPINFOHEADER& out)
{
    return m_decoder.decGetFormat(&in, &out) == 0;
}
