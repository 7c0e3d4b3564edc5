// A decoder of talk audio from a device.
#pragma once

#include "Vesko.h"

#include <QString>

class CDecodeFrameData;
class CFrameData;

class CDecodeEngineBase
{
public:
    virtual ~CDecodeEngineBase() {}
    // 0 when the engine took the frame, non-zero when it skipped it. An engine that decodes
    // into samples or a picture hands the result (one reference, the caller's) back in out,
    // which is null on entry.
    virtual int StreamDecode(CFrameData* frame, CDecodeFrameData*& out) = 0;
    // No engine converts frames to pictures: false.
    virtual bool ConvertFrameToBMP(CDecodeFrameData* frame, tagBITMAPINFOHEADER& header,
                                   unsigned char*& picture);
    virtual QString GetName();
};
