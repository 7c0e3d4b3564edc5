// Video decoder: one access unit in, at most one picture in the display's format out. Pictures
// leave in display order: with B-frames a picture comes out some units after its own, and an
// empty unit (inLen 0) at the end of the stream brings out one picture still held.
#pragma once

#include "Vesko.h"

class CVideoDecoderBase
{
public:
    virtual ~CVideoDecoderBase() {}

    // Decodes one access unit. On entry outLen is the room at out; on success it is the bytes
    // of the picture written, or 0 when no picture is ready. A picture of another size than
    // the begun format, or one that does not fit, is refused (false).
    virtual bool DecodeVideo(unsigned char* in, long inLen, unsigned char* out, long& outLen) = 0;
    // The same, with a stamp that goes with the unit; pictureStamp receives the stamp of the
    // unit that the picture written was coded in. A decoder that never reorders gives the
    // unit's own.
    virtual bool DecodeStampedVideo(unsigned char* in, long inLen, unsigned long long stamp,
                                    unsigned char* out, long& outLen,
                                    unsigned long long& pictureStamp)
    {
        pictureStamp = stamp;
        return DecodeVideo(in, inLen, out, outLen);
    }
    // Prepares decoding for the pair of headers GetFormat gave.
    virtual bool DecodeBegin(tagBITMAPINFOHEADER& in, tagBITMAPINFOHEADER& out) = 0;
    // Releases what DecodeBegin made; harmless twice.
    virtual bool DecodeEnd() = 0;
    // in: width, height and stream FOURCC; out: the pictures that will be delivered.
    virtual bool GetFormat(tagBITMAPINFOHEADER& in, tagBITMAPINFOHEADER& out) = 0;
};
