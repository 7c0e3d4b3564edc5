/*
 * Receives playback and backup frames rather than requesting them: ExecuteCommand hands the frame
 * bytes and the task's GUID to the data controller. The remaining methods give the transport the
 * task state, the stop and completion commands and the parameters that go with them.
 */
#include "CCmdProcFileStreamObelDevice.h"

#include "CAppNetDataCtrl.h"

CCmdProcFileStreamObelDevice::CCmdProcFileStreamObelDevice(_ulmo_net_protocol_def_ command,
                                                           signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag), m_ReplyGUID(GUID_NULL)
{}

CCmdProcFileStreamObelDevice::~CCmdProcFileStreamObelDevice() {}

tint32 CCmdProcFileStreamObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    if (!param)
        return 0;
    CAppNetDataCtrl::GetInstance()->RecvPlayStream(TaskOf(param), param->m_pData,
                                                   param->m_dwLength);
    // The result is 0 for a delivered frame as well as for a null parameter, so it can't tell a
    // caller whether the frame was taken.
    return 0;
}

tint32 CCmdProcFileStreamObelDevice::SendExecuteCommand(_ulmo_pack_cmd& head,
                                                        _ulmo_pack_cmd_extend* extend,
                                                        unsigned int target, const void* data,
                                                        unsigned int length)
{
    return SendReplyForm(head, extend, target, data, length, m_ReplyGUID);
}

CCmdProcObject* CCmdProcFileStreamObelDevice::Clone() const
{
    return new CCmdProcFileStreamObelDevice(m_dwCommand, m_bBaseFlag);
}

tuint32 CCmdProcFileStreamObelDevice::GetTaskState(unsigned int commandID) const
{
    // Only the command this processor was built with has a state, 5; other ids give 0.
    return commandID == m_dwCommand ? 5 : 0;
}

tuint32 CCmdProcFileStreamObelDevice::GetStopCommand() const
{
    return 0x807;
}

tuint32 CCmdProcFileStreamObelDevice::GetCompleteCommand() const
{
    return 0x20002;
}

CCmdProcParam*
CCmdProcFileStreamObelDevice::GetStopCommandParam(_ulmo_pack_cmd_extend_task* task) const
{
    // The stop carries the task's target id and code 0, while the completion below carries the
    // task word and ERR_TASK_LOST. A null task gives 0 for the id or word and is still passed to
    // the helper.
    return NewPlayStreamParam(task, task ? task->dwTargetID : 0, 0);
}

CCmdProcParam*
CCmdProcFileStreamObelDevice::GetCompleteCommandParam(_ulmo_pack_cmd_extend_task* task) const
{
    return NewPlayStreamParam(task, task ? task->dwTaskWord : 0, ERR_TASK_LOST);
}
