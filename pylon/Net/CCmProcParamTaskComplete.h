// End of a task, built by the processors for the transport's completion of a task whose
// connection ended: the error code, the task word and the task GUID.
#pragma once

#include "Courier.h"

class CCmProcParamTaskComplete : public CCmdProcParam
{
public:
    CCmProcParamTaskComplete();
    ~CCmProcParamTaskComplete() override;

    tuint32 m_dwErrorCode;
    tuint32 m_dwTaskWord;
    GUID m_TaskGUID;
};
