// Closes a talk (0x702) or broadcast (0x704) stream, as a live stop.
#pragma once

#include "CCmdProcLiveStopObelDevice.h"

class CCmdProcTalkbackStopObelDevice : public CCmdProcLiveStopObelDevice
{
public:
    CCmdProcTalkbackStopObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcTalkbackStopObelDevice() override;

    CCmdProcObject* Clone() const override;
    tuint32 GetStopCommand() const override;
    tuint32 GetCompleteCommand() const override;
};
