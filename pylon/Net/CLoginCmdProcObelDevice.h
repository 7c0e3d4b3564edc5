// Login (0x101) of the SDK's device types: the transport's login processor, sending in the
// request form.
#pragma once

#include "Courier.h"

class CLoginCmdProcObelDevice : public CLoginCmdProcBase
{
public:
    CLoginCmdProcObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CLoginCmdProcObelDevice() override;

    tint32 SendExecuteCommand(_ulmo_pack_cmd& head, _ulmo_pack_cmd_extend* extend,
                              unsigned int target, const void* data, unsigned int length) override;
    CCmdProcObject* Clone() const override;
};
