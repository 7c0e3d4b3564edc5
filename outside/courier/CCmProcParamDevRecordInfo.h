// Record-state notice 0xA04 as the transport hands it to its processor. Payload: u32 node id,
// u8 state.
#pragma once

#include "CCmdProcParam.h"

class COURIER_API CCmProcParamDevRecordInfo : public CCmdProcParam
{
public:
    CCmProcParamDevRecordInfo();
    ~CCmProcParamDevRecordInfo() override;

    // False (fields untouched) when the payload is shorter than 5 bytes.
    bool Parse(const void* data, tuint32 length);

    tuint32 m_dwNodeID;
    tuint8 m_byState;
};
