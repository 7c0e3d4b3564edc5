// An observer of the alarm-linkage notifier (CAppNetTriggerCtrl). Update is called on the
// notifier's thread, one notice at a time: it copies what it needs and hands it to its own
// thread; it may take its own locks and queue further notices.
#pragma once

#include "AlarmStateInfo.h"

class CAlarmTriggerObserver
{
public:
    virtual ~CAlarmTriggerObserver() {}
    // kind 1 record, 2 preview, 5 e-mail; nodeId the linked channel; reserved 0; open 1 to
    // start the linked action, 0 to end it (the state byte of a close notice's info is 0).
    virtual void Update(_net_alarm_state_info info, unsigned int kind, unsigned int nodeId,
                        unsigned int reserved, signed char open) = 0;
};
