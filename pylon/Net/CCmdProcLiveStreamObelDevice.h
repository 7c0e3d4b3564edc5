// Live frames the device sends (0x10001): handed to the data controller as they came.
#pragma once

#include "Courier.h"

class CCmdProcLiveStreamObelDevice : public CCmdProcObject
{
public:
    CCmdProcLiveStreamObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcLiveStreamObelDevice() override;

    using CCmdProcObject::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    // Sent on without a reply: the transport treats it as a forward to other clients.
    tint32 SendExecuteCommand(_ulmo_pack_cmd& head, _ulmo_pack_cmd_extend* extend,
                              unsigned int target, const void* data, unsigned int length) override;
    CCmdProcObject* Clone() const override;
};
