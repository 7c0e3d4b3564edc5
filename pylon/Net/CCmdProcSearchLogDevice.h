// Device log search (0x403): the 24 payload bytes.
#pragma once

#include "CCmdProcObelBase.h"

class CCmdProcSearchLogDevice : public CCmdProcObelBase
{
public:
    CCmdProcSearchLogDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcSearchLogDevice() override;

    using CCmdProcObelBase::ExecuteCommand;
    // Returns 0 and sends nothing unless param is a CCmdProcParamSearchLog; otherwise the result
    // is that of the base send.
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;
};
