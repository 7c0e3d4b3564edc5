// The periods of the library's threads and the monotonic clock the login timer is fed with.
// Defaults are the product's; tests shorten them (PYLON_SetPeriods).
#pragma once

#include "BaseTypes.h"

class CPylonTiming
{
public:
    static unsigned int LoginPassMs();
    static unsigned int ConnectPassMs();
    static unsigned long long LoginReplyLimitUs();
    static unsigned int HeadWaitMs();
    // How long the automatic connection leaves a device that refused its login (the connect
    // limit of PYLON_SetConnectionLimits, 10 s).
    static unsigned int RefusedLoginWaitMs();
    static void SetRefusedLoginWait(unsigned int ms);
    static void Set(unsigned int loginPassMs, unsigned int connectPassMs,
                    unsigned int loginReplyLimitMs, unsigned int headWaitMs);
    // 100-ns units of a monotonic clock, never 0.
    static _file_time Now();
};
