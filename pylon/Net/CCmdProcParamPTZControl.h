// PTZ move and control: u32 value2, u32 value1, u32 channel node id, u32 command, u8 channel
// index, 3 zero bytes.
#pragma once

#include "Courier.h"

class CCmdProcParamPTZControl : public CCmdProcParam
{
public:
    CCmdProcParamPTZControl();
    ~CCmdProcParamPTZControl() override;

    unsigned char m_Payload[20];
    tuint32 m_dwTargetNodeID;
};
