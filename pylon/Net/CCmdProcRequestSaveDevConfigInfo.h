// Saves the device configuration (0x904): the edited document goes to the device.
#pragma once

#include "CCmdProcObelBase.h"

class CCmdProcRequestSaveDevConfigInfo : public CCmdProcObelBase
{
public:
    CCmdProcRequestSaveDevConfigInfo(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcRequestSaveDevConfigInfo() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;
};
