// Preset and cruise lists: u32 channel node id, u8 channel index, 3 zero bytes.
#pragma once

#include "Courier.h"

class CCmdProcParamGetPTZConfig : public CCmdProcParam
{
public:
    CCmdProcParamGetPTZConfig();
    ~CCmdProcParamGetPTZConfig() override;

    tuint64 m_ullPayload;
    tuint32 m_dwTargetNodeID;
};
