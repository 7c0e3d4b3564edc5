// In alarm: an off starts the release delay and goes to DELAY; an on is ignored.
#pragma once

#include "CAlarmInState.h"

class CAlarmInStateYES : public CAlarmInState
{
public:
    explicit CAlarmInStateYES(CAlarmIn* alarmIn) : CAlarmInState(alarmIn) {}
    void AlarmIn(signed char on, const _net_alarm_state_info& info) override;
};
