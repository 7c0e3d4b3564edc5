// Configuration, disk, reboot and restore requests: the data is the request body (none for
// disk, reboot and restore).
#pragma once

#include "Courier.h"

class CCmdProcParamConfig : public CCmdProcParam
{
public:
    CCmdProcParamConfig();
    ~CCmdProcParamConfig() override;

    tuint32 m_dwTargetNodeID;
};
