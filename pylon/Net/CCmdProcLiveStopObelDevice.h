// Closes a live stream (0x502): sends the stream value within the task's GUID; the task ends
// whatever the device answers.
#pragma once

#include "CCmdProcObelBase.h"

class CCmdProcLiveStopObelDevice : public CCmdProcObelBase
{
public:
    CCmdProcLiveStopObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcLiveStopObelDevice() override;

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

protected:
    tuint64 m_ullStreamHandle;
};
