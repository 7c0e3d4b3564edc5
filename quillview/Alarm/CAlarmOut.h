// The action end of one alarm linkage rule (base of every output). The alarm engine calls
// OpenAlarmOut when the rule's source goes into alarm and CloseAlarmOut when its release delay
// has run out (or the rule goes), from its timer thread or the thread that removes the rule;
// each output serialises its calls with its own lock.
#pragma once

#include "AlarmStateInfo.h"

class CAlarmOut
{
public:
    virtual ~CAlarmOut() {}
    // Called once after creation; true.
    virtual bool Action() { return true; }
    // True in every case; nothing the engine reads.
    virtual bool OpenAlarmOut(const _net_alarm_state_info& info) = 0;
    virtual void CloseAlarmOut() = 0;
};
