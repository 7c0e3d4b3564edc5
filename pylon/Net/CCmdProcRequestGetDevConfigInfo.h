// Reads the device configuration (0x903): the request body goes to the device.
#pragma once

#include "CCmdProcObelBase.h"

class CCmdProcRequestGetDevConfigInfo : public CCmdProcObelBase
{
public:
    CCmdProcRequestGetDevConfigInfo(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcRequestGetDevConfigInfo() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;
};
