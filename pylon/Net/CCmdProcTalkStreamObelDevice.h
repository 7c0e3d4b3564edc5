// Talk audio (0x30001), both ways: a device's audio goes to the data controller (mode 0), the
// client's audio goes to the device (mode 1). The parameter's class chooses the mode.
#pragma once

#include "CCmdProcObelBase.h"

class CCmdProcTalkStreamObelDevice : public CCmdProcObelBase
{
public:
    CCmdProcTalkStreamObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcTalkStreamObelDevice() override;

    using CCmdProcObelBase::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override;
    void OnSendRequestCommand(const void* data, unsigned int length) override;
    // Request form in mode 1, reply form in mode 0.
    tint32 SendExecuteCommand(_ulmo_pack_cmd& head, _ulmo_pack_cmd_extend* extend,
                              unsigned int target, const void* data, unsigned int length) override;
    CCmdProcObject* Clone() const override;
    tuint32 GetTaskState(unsigned int commandID) const override;
    tuint32 GetStopCommand() const override;
    tuint32 GetCompleteCommand() const override;
    CCmdProcParam* GetStopCommandParam(_ulmo_pack_cmd_extend_task* task) const override;
    CCmdProcParam* GetCompleteCommandParam(_ulmo_pack_cmd_extend_task* task) const override;

private:
    GUID m_ReplyGUID;
    tuint8 m_bySendMode;
};
