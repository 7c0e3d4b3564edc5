// One state of an alarm input's machine (NO, YES, DELAY). Every call runs on the alarm timer
// thread under the alarm's lock.
#pragma once

#include "AlarmStateInfo.h"

class CAlarmIn;

class CAlarmInState
{
public:
    explicit CAlarmInState(CAlarmIn* alarmIn) : m_pAlarmIn(alarmIn) {}
    virtual ~CAlarmInState() {}
    // An on (already past the schedule gate) or an off of the source.
    virtual void AlarmIn(signed char on, const _net_alarm_state_info& info) = 0;
    // The release delay ran out; only DELAY runs one.
    virtual void DelayComplete();

protected:
    CAlarmIn* m_pAlarmIn;
};
