// An alarm input (alarm type 2): gated by the sensor's schedule.
#pragma once

#include "CAlarmIn.h"

class CSensorAlarmIn : public CAlarmIn
{
public:
    explicit CSensorAlarmIn(unsigned int nodeId);
    bool IsInSchedule() override;

private:
    unsigned int m_dwNodeID;
};
