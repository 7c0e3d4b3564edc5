// Frame index (0x808) and key-frames-only on (0x80B) and off (0x80C) within a playback task:
// the parameter's data as it is.
#pragma once

#include "CCmdProcObelBase.h"

class CCmdProcTaskIndexObelDevice : public CCmdProcObelBase
{
public:
    CCmdProcTaskIndexObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcTaskIndexObelDevice() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* Clone() const override;
    tuint32 GetTaskState(unsigned int commandID) const override;
    tuint32 GetStopCommand() const override;
    tuint32 GetCompleteCommand() const override;
};
