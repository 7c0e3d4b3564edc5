/*
 * Moves talk audio in both directions through one processor. ExecuteCommand sorts the parameter
 * and leaves the direction in m_bySendMode; SendExecuteCommand later reads that field to choose
 * the packet form. The remaining methods describe the talk task: its state, and the commands and
 * parameters that stop or complete it.
 */
#include "CCmdProcTalkStreamObelDevice.h"

#include "CAppNetDataCtrl.h"
#include "CCmdProcParamAudioStream.h"

CCmdProcTalkStreamObelDevice::CCmdProcTalkStreamObelDevice(_ulmo_net_protocol_def_ command,
                                                           signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag), m_ReplyGUID(GUID_NULL), m_bySendMode(0)
{}

CCmdProcTalkStreamObelDevice::~CCmdProcTalkStreamObelDevice() {}

tint32 CCmdProcTalkStreamObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    if (!param)
        return 0;
    if (const CCmdProcParamAudioStream* audio
        = dynamic_cast<const CCmdProcParamAudioStream*>(param)) {
        // Has to be set before the base call, since SendExecuteCommand depends on it when the
        // packet goes out.
        m_bySendMode = 1;
        return CCmdProcObelBase::ExecuteCommand(audio->m_pData, audio->m_dwLength,
                                                audio->m_dwTargetNodeID, audio->m_pWaiter);
    }
    // The transport's notice or a stream parameter: audio that came from the device.
    m_bySendMode = 0;
    CAppNetDataCtrl::GetInstance()->RecvTalkbackStrem(param->m_pData, param->m_dwLength);
    return 0;
}

void CCmdProcTalkStreamObelDevice::OnSendRequestCommand(const void*, unsigned int) {}

tint32 CCmdProcTalkStreamObelDevice::SendExecuteCommand(_ulmo_pack_cmd& head,
                                                        _ulmo_pack_cmd_extend* extend,
                                                        unsigned int target, const void* data,
                                                        unsigned int length)
{
    if (m_bySendMode == 1)
        return CCmdProcObelBase::SendExecuteCommand(head, extend, target, data, length);
    return SendReplyForm(head, extend, target, data, length, m_ReplyGUID);
}

CCmdProcObject* CCmdProcTalkStreamObelDevice::Clone() const
{
    // The copy starts in mode 0 with a null reply GUID; neither is taken over from this object.
    return new CCmdProcTalkStreamObelDevice(m_dwCommand, m_bBaseFlag);
}

tuint32 CCmdProcTalkStreamObelDevice::GetTaskState(unsigned int commandID) const
{
    return commandID == m_dwCommand ? 5 : 0;
}

tuint32 CCmdProcTalkStreamObelDevice::GetStopCommand() const
{
    return 0x702;
}

tuint32 CCmdProcTalkStreamObelDevice::GetCompleteCommand() const
{
    return 0x30002;
}

CCmdProcParam*
CCmdProcTalkStreamObelDevice::GetStopCommandParam(_ulmo_pack_cmd_extend_task* task) const
{
    // Without a task the target falls back to 0.
    return NewPlayStreamParam(task, task ? task->dwTargetID : 0, 0);
}

CCmdProcParam*
CCmdProcTalkStreamObelDevice::GetCompleteCommandParam(_ulmo_pack_cmd_extend_task* task) const
{
    // Differs from the stop parameter in its last argument, ERR_TASK_LOST instead of 0, so a
    // completion made this way carries a reason.
    return NewPlayStreamParam(task, task ? task->dwTargetID : 0, ERR_TASK_LOST);
}
