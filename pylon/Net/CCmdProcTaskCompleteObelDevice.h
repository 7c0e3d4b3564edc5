// End of a live (0x10002), playback (0x20002) or talk (0x30002) task, announced by the device
// or made by the transport when the connection ended under the task.
#pragma once

#include "CCmdProcObelBase.h"

class CCmdProcTaskCompleteObelDevice : public CCmdProcObelBase
{
public:
    CCmdProcTaskCompleteObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcTaskCompleteObelDevice() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    void OnRequestCommand(const void* data, unsigned long length, bool fromPeer) override;
    // Reply form.
    tint32 SendExecuteCommand(_ulmo_pack_cmd& head, _ulmo_pack_cmd_extend* extend,
                              unsigned int target, const void* data, unsigned int length) override;
    CCmdProcObject* Clone() const override;
    tuint32 GetTaskState(unsigned int commandID) const override;

private:
    void EndTask(GUID task, tuint32 error);

    GUID m_ReplyGUID;
};
