// Playback and backup start and control. The data holds the 8-byte channel items; start, end,
// flags and the item count lead the playback packet.
#pragma once

#include "Courier.h"

class CCmdProcParamPbStream : public CCmdProcParam
{
public:
    CCmdProcParamPbStream();
    ~CCmdProcParamPbStream() override;

    tuint64 m_ullStartTime;
    tuint64 m_ullEndTime;
    tuint16 m_wFlags;
    tuint8 m_byItemCount;
    tuint8 m_byReserved;
    tuint32 m_dwTargetNodeID;
    GUID m_TaskGUID;
};
