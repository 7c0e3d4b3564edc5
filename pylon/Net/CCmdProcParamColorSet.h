// Channel colour: u32 channel node id, u8 channel index, 3 zero bytes, u32 brightness, contrast,
// saturation, hue.
#pragma once

#include "Courier.h"

class CCmdProcParamColorSet : public CCmdProcParam
{
public:
    CCmdProcParamColorSet();
    ~CCmdProcParamColorSet() override;

    unsigned char m_Payload[24];
    tuint32 m_dwTargetNodeID;
};
