// The numbers of alarm linkage rules, shared by the trigger store, the configuration-pack
// library and the program: the alarm type of a rule's source (the same numbers the transport
// reports device alarms with) and the trigger kind of its action.
#pragma once

#include "BaseTypes.h"

enum ULMO_ALARM_TYPE : tuint8 {
    ULMO_ALARM_MOTION = 1,     // motion detection of a channel
    ULMO_ALARM_SENSOR = 2,     // an alarm input (sensor)
    ULMO_ALARM_VIDEO_LOSS = 3, // video loss of a channel
};

namespace ZORM_DEFINE {

enum ALARM_TRIGGER_TYPE : tuint8 {
    ALARM_TRIGGER_RECORD = 1,  // record the trigger channel
    ALARM_TRIGGER_PREVIEW = 2, // show the trigger channel in the alarm preview
    ALARM_TRIGGER_AUDIO = 3,   // play the alarm sound (trigger node 0)
    ALARM_TRIGGER_EMAIL = 5,   // e-mail notice about the trigger channel
};

} // namespace ZORM_DEFINE
