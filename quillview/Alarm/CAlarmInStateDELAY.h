// Release delay running: an on stops it and goes back to YES with the output still open; an
// off is ignored; when the delay runs out the output closes and the input goes to NO.
#pragma once

#include "CAlarmInState.h"

class CAlarmInStateDELAY : public CAlarmInState
{
public:
    explicit CAlarmInStateDELAY(CAlarmIn* alarmIn) : CAlarmInState(alarmIn) {}
    void AlarmIn(signed char on, const _net_alarm_state_info& info) override;
    void DelayComplete() override;
};
