// Record state of a node reported by the device (0xA04).
#pragma once

#include "Courier.h"

class CCmdProcStateDevRec_Device : public CCmdProcObject
{
public:
    CCmdProcStateDevRec_Device(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcStateDevRec_Device() override;

    using CCmdProcObject::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;
};
