// Opens a live stream (0x501): sends the 8-byte stream value within the task's GUID and reports
// the started task with the device's stream handle.
#pragma once

#include "CCmdProcObelBase.h"

class CCmdProcLiveStartObelDevice : public CCmdProcObelBase
{
public:
    CCmdProcLiveStartObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcLiveStartObelDevice() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    // The reply's first 8 bytes are the device's stream handle.
    void OnSendRequestCommand(const void* data, unsigned int length) override;
    void OnSendCommandSuccess(const void* data, unsigned int length) override;
    CCmdProcObject* Clone() const override;
    tuint32 GetTaskState(unsigned int commandID) const override;
    tuint32 GetStopCommand() const override;
    tuint32 GetCompleteCommand() const override;
    CCmdProcParam* GetStopCommandParam(_ulmo_pack_cmd_extend_task* task) const override;
    CCmdProcParam* GetCompleteCommandParam(_ulmo_pack_cmd_extend_task* task) const override;

protected:
    // A handle shorter than 8 bytes leaves the one we have.
    void TakeHandle(const void* data, unsigned long length);

    tuint64 m_ullStreamHandle;
};
