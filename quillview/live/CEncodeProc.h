// Placeholder until the live view subsystem lands: the audio encode processing, which takes
// the microphone blocks.
#pragma once

#include "CDecodeFrameData.h"
#include "CSingleton.h"
#include "Observer.h"

class CEncodeProc : public CSyncObserver<CDecodeFrameData*>, public CSingleton<CEncodeProc>
{
public:
    bool InitialEncode() { return true; }
    void ReleaseEncode() {}
};
