// Alarm notice 0xA01 as the transport hands it to its processor. Payload: u32 value, u8 kind,
// u8 index, u8 state.
#pragma once

#include "CCmdProcParam.h"

class COURIER_API CCmProcParamAlarmInfo : public CCmdProcParam
{
public:
    CCmProcParamAlarmInfo();
    ~CCmProcParamAlarmInfo() override;

    // False (fields untouched) when the payload is shorter than 7 bytes.
    bool Parse(const void* data, tuint32 length);

    tuint32 m_dwAlarmValue;
    tuint8 m_byKind;
    tuint8 m_byIndex;
    tuint8 m_byState;
};
