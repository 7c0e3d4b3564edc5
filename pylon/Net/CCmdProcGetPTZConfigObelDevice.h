// Preset list (0xB03) and cruise list (0xB04): the 8-byte payload.
#pragma once

#include "CCmdProcObelBase.h"

class CCmdProcGetPTZConfigObelDevice : public CCmdProcObelBase
{
public:
    CCmdProcGetPTZConfigObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcGetPTZConfigObelDevice() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;
};
