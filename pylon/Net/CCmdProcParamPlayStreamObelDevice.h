// Stop and completion of a playback data or talk data task: GUID A is the task, GUID B the
// stream.
#pragma once

#include "Courier.h"

class CCmdProcParamPlayStreamObelDevice : public CCmdProcParam
{
public:
    CCmdProcParamPlayStreamObelDevice();
    ~CCmdProcParamPlayStreamObelDevice() override;

    GUID m_GuidA;
    GUID m_GuidB;
    tuint32 m_dwTaskWord;
    tuint32 m_dwErrorCode;
};
