// Placeholder until the live view subsystem lands: the microphone, whose captured blocks go to
// its frame observers.
#pragma once

#include "CDecodeFrameData.h"
#include "CSingleton.h"
#include "Observer.h"

class CAudioDeviceManager : public CSyncObservable<CDecodeFrameData*>,
                            public CSingleton<CAudioDeviceManager>
{
public:
    bool Initial() { return true; }
    bool Ready() { return true; }
    bool Start() { return true; }
    void Stop() {}
    void UnReady() {}
    void Quit() {}
};
