// Device time: u16 year, month, day, hour, minute, second.
#pragma once

#include "Courier.h"

class CCmdProcParamSetTime : public CCmdProcParam
{
public:
    CCmdProcParamSetTime();
    ~CCmdProcParamSetTime() override;

    unsigned char m_Payload[12];
    tuint32 m_dwTargetNodeID;
};
