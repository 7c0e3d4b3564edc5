// Video loss of a channel (alarm type 3): never gated.
#pragma once

#include "CAlarmIn.h"

class CVLossAlarmIn : public CAlarmIn
{
public:
    bool IsInSchedule() override { return true; }
};
