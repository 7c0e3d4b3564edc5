// New channel names reported by the device (0x90F): whole 44-byte records of u32 device node
// id, u8 channel index, 3 bytes, 36 bytes of name; a trailing partial record is ignored.
#pragma once

#include "Courier.h"

class CCmdProcRequestUpdateDevChName : public CCmdProcObject
{
public:
    CCmdProcRequestUpdateDevChName(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcRequestUpdateDevChName() override;

    using CCmdProcObject::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;
};
