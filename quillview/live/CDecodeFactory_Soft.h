// The main window's decode engine factory: the maker's DVRs and IP cameras and the Tarn NVR
// get an engine that plays the device's audio on a port of the media play library; every
// other device (and a task or node that no longer exists) gets none.
#pragma once

#include "CDecodeFactoryMethod.h"

class CDecodeFactory_Soft : public CDecodeFactoryMethod
{
public:
    ~CDecodeFactory_Soft() override;
    // The device type argument is not used: the device is found through the stream task.
    CDecodeEngineBase* CreateDecodeEngine(unsigned int streamId,
                                          unsigned int deviceNodeType) override;
    CDecodeEngineBase* CreateDecodeEngine(const void* data, int len) override;
    void DestroyDecodeEngine(CDecodeEngineBase*& engine) override;
};
