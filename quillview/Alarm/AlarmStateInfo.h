// The alarm state that travels from the alarm engine through the outputs and the linkage
// notifier to its observers.
#pragma once

#include "BaseTypes.h"

#pragma pack(push, 1)

struct _net_alarm_state_info
{
    tuint32 dwValue;     // the transport's alarm value, carried unchanged
    tuint32 dwNodeID;    // the alarm source
    tuint8 byAlarmType;  // 1 motion, 2 sensor, 3 video loss
    tint8 byState;       // non-zero: alarm on; 0 in every close notice
};

#pragma pack(pop)
