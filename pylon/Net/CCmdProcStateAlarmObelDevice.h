// Alarm states the device reports (0xA01): motion and video loss (kinds 1 and 3) go to the
// channels with that index, sensor alarms (kind 2) to the sensors with that index.
#pragma once

#include "Courier.h"

class CCmdProcStateAlarmObelDevice : public CCmdProcObject
{
public:
    CCmdProcStateAlarmObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcStateAlarmObelDevice() override;

    using CCmdProcObject::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;
};
