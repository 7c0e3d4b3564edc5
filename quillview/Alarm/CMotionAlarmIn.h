// Motion detection of a channel (alarm type 1): gated by the channel's motion schedule.
#pragma once

#include "CAlarmIn.h"

class CMotionAlarmIn : public CAlarmIn
{
public:
    explicit CMotionAlarmIn(unsigned int nodeId);
    bool IsInSchedule() override;

private:
    unsigned int m_dwNodeID;
};
