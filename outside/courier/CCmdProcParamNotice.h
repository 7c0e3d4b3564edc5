// What the transport hands to a processor for a request the device sent: the packet payload
// (lent, not owned) and the task GUID of the packet's extension (null GUID without one).
#pragma once

#include "CCmdProcParam.h"

class COURIER_API CCmdProcParamNotice : public CCmdProcParam
{
public:
    CCmdProcParamNotice(const GUID& task, const void* data, tuint32 length);
    ~CCmdProcParamNotice() override;

    GUID m_TaskGUID;
};
