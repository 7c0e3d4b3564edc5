// Placeholder until the live view subsystem lands: the audio decode processing.
#pragma once

#include "CSingleton.h"

class CDecodeFactoryMethod;

class CDecodeProc : public CSingleton<CDecodeProc>
{
public:
    bool InitialDecode(CDecodeFactoryMethod* factory)
    {
        m_pFactory = factory;
        return true;
    }
    void ReleaseDecode() { m_pFactory = nullptr; }
    bool Start() { return true; }
    void Stop() {}

private:
    CDecodeFactoryMethod* m_pFactory = nullptr;
};
