// Record event search (0x801): start, end, flags and count, then the channel items.
#pragma once

#include "CCmdProcObelBase.h"

class CCmdProcEventSearchObelDevice : public CCmdProcObelBase
{
public:
    CCmdProcEventSearchObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcEventSearchObelDevice() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;
};
