// Channel colour (0x913): the 24 payload bytes.
#pragma once

#include "CCmdProcObelBase.h"

// Adapts the typed colour parameter to the base class's raw send; without the using line the
// override would hide the base overloads.
class CCmdProcColorSetObelDevice : public CCmdProcObelBase
{
public:
    CCmdProcColorSetObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcColorSetObelDevice() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;
};
