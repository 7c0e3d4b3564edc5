// Placeholder until the alarm subsystem lands: the alarm-linkage notify thread.
#pragma once

#include "CSingleton.h"

class CAppNetTriggerCtrl : public CSingleton<CAppNetTriggerCtrl>
{
public:
    bool Start() { return true; }
    void Stop() {}
};
