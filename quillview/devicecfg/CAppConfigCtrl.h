// Placeholder until the remote configuration subsystem lands: the device configuration
// controller.
#pragma once

#include "CSingleton.h"

class CHelperBase;

class CAppConfigCtrl : public CSingleton<CAppConfigCtrl>
{
public:
    bool Initial(CHelperBase* helper)
    {
        m_pHelper = helper;
        return true;
    }
    bool Ready() { return true; }
    bool Start() { return true; }
    void Stop() {}
    void UnReady() {}
    void Quit() { m_pHelper = nullptr; }

private:
    CHelperBase* m_pHelper = nullptr;
};
