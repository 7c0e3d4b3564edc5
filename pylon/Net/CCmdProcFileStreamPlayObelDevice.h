// Starts a playback (0x803) or a backup (0x809) of recordings within the task's GUID.
#pragma once

#include "CCmdProcObelBase.h"

// Start side of a playback task; the stop processor is its counterpart and reports the end of the
// same GUID to the net node. Both give the same stop and completion commands.
class CCmdProcFileStreamPlayObelDevice : public CCmdProcObelBase
{
public:
    CCmdProcFileStreamPlayObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcFileStreamPlayObelDevice() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    // Reports the start; the reply's bytes aren't used, only the task's GUID.
    void OnSendCommandSuccess(const void* data, unsigned int length) override;
    CCmdProcObject* Clone() const override;
    tuint32 GetTaskState(unsigned int commandID) const override;
    tuint32 GetStopCommand() const override;
    tuint32 GetCompleteCommand() const override;
    CCmdProcParam* GetStopCommandParam(_ulmo_pack_cmd_extend_task* task) const override;
    CCmdProcParam* GetCompleteCommandParam(_ulmo_pack_cmd_extend_task* task) const override;
};
