// Placeholder until the system settings subsystem lands: the application log controller. It
// writes nothing yet; its CHelperBase and CLiveLogHooks faces keep the bases' empty hooks.
#pragma once

#include "shell/CHelperBase.h"
#include "live/CLiveLogHooks.h"

#include "CSingleton.h"

class CAppLogCtrl : public CHelperBase, public CLiveLogHooks, public CSingleton<CAppLogCtrl>
{
public:
    bool Initial() { return true; }
    void Quit() {}
    bool Ready() { return true; }
    void UnReady() {}
    void AddLogSysStart() {}
    void AddLogSysShutdown() {}
    void AddLogLogin() {}
    void AddLogLogout() {}
    // Any thread.
    void AddLogSaveConfigOther(signed char) override {}
};
