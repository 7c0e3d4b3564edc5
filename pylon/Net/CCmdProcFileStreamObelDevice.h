// Playback and backup frames the device sends (0x20001): handed to the data controller with
// the task's GUID.
#pragma once

#include "CCmdProcObelBase.h"

// Inbound side of a playback task: frames come in through ExecuteCommand and go straight to the
// data controller, while sends use the reply form instead of the base class's usual one.
class CCmdProcFileStreamObelDevice : public CCmdProcObelBase
{
public:
    CCmdProcFileStreamObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcFileStreamObelDevice() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    // Reply form.
    tint32 SendExecuteCommand(_ulmo_pack_cmd& head, _ulmo_pack_cmd_extend* extend,
                              unsigned int target, const void* data, unsigned int length) override;
    CCmdProcObject* Clone() const override;
    tuint32 GetTaskState(unsigned int commandID) const override;
    tuint32 GetStopCommand() const override;
    tuint32 GetCompleteCommand() const override;
    CCmdProcParam* GetStopCommandParam(_ulmo_pack_cmd_extend_task* task) const override;
    CCmdProcParam* GetCompleteCommandParam(_ulmo_pack_cmd_extend_task* task) const override;

private:
    // Passed to SendReplyForm with each reply; it starts as GUID_NULL, and a clone starts with
    // GUID_NULL too, not with this object's value.
    GUID m_ReplyGUID;
};
