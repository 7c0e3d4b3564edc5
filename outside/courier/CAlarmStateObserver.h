// Device alarm states reported by the command processors, called on the transport's threads.
#pragma once

#include "courier_global.h"

#include "CourierDefine.h"

class COURIER_API CAlarmStateObserver
{
public:
    virtual ~CAlarmStateObserver() {}
    // flag: always 1; value: the device's alarm value, passed on; on: non-zero = alarm on.
    virtual void UpdateState(signed char flag, unsigned int value, ALARM_INDEX index,
                             signed char on) = 0;
};
