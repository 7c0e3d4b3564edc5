/*
 * Sends the request that starts a playback or backup and, once the send succeeds, reports the
 * task's GUID to the net node as started. It also names the stop and completion commands for the
 * task and builds their parameters from the task's extension.
 */
#include "CCmdProcFileStreamPlayObelDevice.h"

#include "CCmdProcParamPbStream.h"

CCmdProcFileStreamPlayObelDevice::CCmdProcFileStreamPlayObelDevice(_ulmo_net_protocol_def_ command,
                                                                   signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag)
{}

CCmdProcFileStreamPlayObelDevice::~CCmdProcFileStreamPlayObelDevice() {}

tint32 CCmdProcFileStreamPlayObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    const CCmdProcParamPbStream* request = dynamic_cast<const CCmdProcParamPbStream*>(param);
    // A null parameter or one of another type returns 0 without sending.
    return request ? SendPlaybackPacket(*request) : 0;
}

void CCmdProcFileStreamPlayObelDevice::OnSendCommandSuccess(const void*, unsigned int)
{
    // The node pointer may be null, in which case the start goes unreported.
    if (m_pNetNode)
        m_pNetNode->OnPlaybackTaskStarted(m_TaskGUID);
}

CCmdProcObject* CCmdProcFileStreamPlayObelDevice::Clone() const
{
    return new CCmdProcFileStreamPlayObelDevice(m_dwCommand, m_bBaseFlag);
}

tuint32 CCmdProcFileStreamPlayObelDevice::GetTaskState(unsigned int commandID) const
{
    // The stop processor passes 2 and 4 to the same helper, which keeps the start and stop sides
    // of a task apart.
    return TaskRole(commandID, 1, 3);
}

tuint32 CCmdProcFileStreamPlayObelDevice::GetStopCommand() const
{
    return 0x807;
}

tuint32 CCmdProcFileStreamPlayObelDevice::GetCompleteCommand() const
{
    return 0x20002;
}

CCmdProcParam*
CCmdProcFileStreamPlayObelDevice::GetStopCommandParam(_ulmo_pack_cmd_extend_task* task) const
{
    return NewPlaybackStop(task);
}

CCmdProcParam*
CCmdProcFileStreamPlayObelDevice::GetCompleteCommandParam(_ulmo_pack_cmd_extend_task* task) const
{
    return NewTaskComplete(task);
}
