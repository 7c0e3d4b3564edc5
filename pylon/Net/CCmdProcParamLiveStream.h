// Open and close of a live, talk or broadcast stream. The stream value: u32 node id, u8 stream
// type, u8 channel index, u8 0, u8 the open call's extra byte.
#pragma once

#include "Courier.h"

class CCmdProcParamLiveStream : public CCmdProcParam
{
public:
    CCmdProcParamLiveStream();
    ~CCmdProcParamLiveStream() override;

    tuint64 m_ullStreamValue;
    tuint32 m_dwTargetNodeID;
    GUID m_TaskGUID;
};
