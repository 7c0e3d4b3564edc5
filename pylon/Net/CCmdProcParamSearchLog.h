// Device log search: u32 0, u32 start, u32 end, 12 zero bytes; 16 further bytes not sent.
#pragma once

#include "Courier.h"

class CCmdProcParamSearchLog : public CCmdProcParam
{
public:
    CCmdProcParamSearchLog();
    ~CCmdProcParamSearchLog() override;

    unsigned char m_Payload[24];
    unsigned char m_Reserved[16];
    tuint32 m_dwTargetNodeID;
};
