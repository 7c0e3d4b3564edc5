// Device time (0x914): the 12 payload bytes.
#pragma once

#include "CCmdProcObelBase.h"

// Adapts the typed set-time parameter to the base class's raw send; the using line keeps the base
// overloads visible beside the override.
class CCmdProcChangeTimeObelDevice : public CCmdProcObelBase
{
public:
    CCmdProcChangeTimeObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcChangeTimeObelDevice() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;
};
