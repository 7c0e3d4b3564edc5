// Alarm output on (0xD01) and off (0xD02): the 4-byte index.
#pragma once

#include "CCmdProcObelBase.h"

class CCmdProcSetAlarmOutObelDevice : public CCmdProcObelBase
{
public:
    CCmdProcSetAlarmOutObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcSetAlarmOutObelDevice() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;
};
