// Placeholder until the live view subsystem lands: the PTZ command controller.
#pragma once

#include "CSingleton.h"

class CHelperBase;

class CAppPTZCtrl : public CSingleton<CAppPTZCtrl>
{
public:
    void SetHelper(CHelperBase* helper) { m_pHelper = helper; }

private:
    CHelperBase* m_pHelper = nullptr;
};
