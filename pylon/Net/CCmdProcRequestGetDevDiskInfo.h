// Disk information of the device (0x90D).
#pragma once

#include "CCmdProcObelBase.h"

class CCmdProcRequestGetDevDiskInfo : public CCmdProcObelBase
{
public:
    CCmdProcRequestGetDevDiskInfo(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcRequestGetDevDiskInfo() override;

    using CCmdProcObelBase::ExecuteCommand;
    // Needs a CCmdProcParamConfig: for null or another class it returns 0 and sends nothing, else
    // it returns the base result.
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;
};
