// No alarm: an on opens the output and goes to YES; an off is ignored.
#pragma once

#include "CAlarmInState.h"

class CAlarmInStateNO : public CAlarmInState
{
public:
    explicit CAlarmInStateNO(CAlarmIn* alarmIn) : CAlarmInState(alarmIn) {}
    void AlarmIn(signed char on, const _net_alarm_state_info& info) override;
};
