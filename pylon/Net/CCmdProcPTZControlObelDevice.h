// PTZ move (0xB01) and PTZ control (0xB02): the 20 payload bytes.
#pragma once

#include "CCmdProcObelBase.h"

class CCmdProcPTZControlObelDevice : public CCmdProcObelBase
{
public:
    CCmdProcPTZControlObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcPTZControlObelDevice() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;
};
