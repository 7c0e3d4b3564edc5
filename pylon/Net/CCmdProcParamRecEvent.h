// Record event search: the leading layout of the playback parameter; the data holds the
// channel items.
#pragma once

#include "Courier.h"

class CCmdProcParamRecEvent : public CCmdProcParam
{
public:
    CCmdProcParamRecEvent();
    ~CCmdProcParamRecEvent() override;

    tuint64 m_ullStartTime;
    tuint64 m_ullEndTime;
    tuint16 m_wFlags;
    tuint8 m_byItemCount;
    tuint8 m_byReserved;
    tuint32 m_dwTargetNodeID;
};
