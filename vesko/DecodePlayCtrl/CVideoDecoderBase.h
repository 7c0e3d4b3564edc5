// Video decoder: one access unit in, one picture in the display's format out.
#pragma once

#include "Vesko.h"

class CVideoDecoderBase
{
public:
    virtual ~CVideoDecoderBase() {}

    // Decodes one access unit. On entry outLen is the room at out; on success it is the bytes
    // of the picture written, or 0 when the unit completed no picture. A picture of another
    // size than the begun format, or one that does not fit, is refused (false).
    virtual bool DecodeVideo(unsigned char* in, long inLen, unsigned char* out, long& outLen) = 0;
    // Prepares decoding for the pair of headers GetFormat gave.
    virtual bool DecodeBegin(tagBITMAPINFOHEADER& in, tagBITMAPINFOHEADER& out) = 0;
    // Releases what DecodeBegin made; harmless twice.
    virtual bool DecodeEnd() = 0;
    // in: width, height and stream FOURCC; out: the pictures that will be delivered.
    virtual bool GetFormat(tagBITMAPINFOHEADER& in, tagBITMAPINFOHEADER& out) = 0;
};
