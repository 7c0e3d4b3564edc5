// Stop (0x807), pause (0x804), resume (0x805) and backup stop (0x80A) of a playback task.
#pragma once

#include "CCmdProcObelBase.h"

class CCmdProcFileStreamStopObelDevice : public CCmdProcObelBase
{
public:
    CCmdProcFileStreamStopObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcFileStreamStopObelDevice() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    void OnSendCommandSuccess(const void* data, unsigned int length) override;
    void OnSendCommandFail(const void* data, unsigned int length) override;
    CCmdProcObject* Clone() const override;
    tuint32 GetTaskState(unsigned int commandID) const override;
    tuint32 GetStopCommand() const override;
    tuint32 GetCompleteCommand() const override;
    CCmdProcParam* GetStopCommandParam(_ulmo_pack_cmd_extend_task* task) const override;
    CCmdProcParam* GetCompleteCommandParam(_ulmo_pack_cmd_extend_task* task) const override;

private:
    // Pause and resume leave the task running; only the stops end it.
    void EndTask();
};
