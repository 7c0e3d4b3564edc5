// Alarm output on or off (by command id): the alarm-output index.
#pragma once

#include "Courier.h"

class CCmdProcParamSetAlarmOut : public CCmdProcParam
{
public:
    CCmdProcParamSetAlarmOut();
    ~CCmdProcParamSetAlarmOut() override;

    tuint32 m_dwPayload;
    tuint32 m_dwTargetNodeID;
};
