/*
 * Sends the close request for a live stream and tells the net node that the task has ended, on
 * success and failure alike. Its stop and completion commands match those of the live start
 * processor, so a task gets the same ones from either side.
 */
#include "CCmdProcLiveStopObelDevice.h"


CCmdProcLiveStopObelDevice::CCmdProcLiveStopObelDevice(_ulmo_net_protocol_def_ command,
                                                       signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag), m_ullStreamHandle(0)
{}

CCmdProcLiveStopObelDevice::~CCmdProcLiveStopObelDevice() {}

tint32 CCmdProcLiveStopObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    // The member is 0 from the constructor and no reply is read into it here, unlike in the start
    // processor.
    return SendStreamValue(param, m_ullStreamHandle);
}

void CCmdProcLiveStopObelDevice::OnSendCommandSuccess(const void*, unsigned int)
{
    if (m_pNetNode)
        m_pNetNode->OnStreamTaskEnded(m_TaskGUID);
}

void CCmdProcLiveStopObelDevice::OnSendCommandFail(const void*, unsigned int)
{
    // Ending the task on failure too keeps the node from holding a stream whose close was refused
    // or lost.
    if (m_pNetNode)
        m_pNetNode->OnStreamTaskEnded(m_TaskGUID);
}

CCmdProcObject* CCmdProcLiveStopObelDevice::Clone() const
{
    // The clone gets the command and base flag only; its stream value starts again at 0.
    return new CCmdProcLiveStopObelDevice(m_dwCommand, m_bBaseFlag);
}

tuint32 CCmdProcLiveStopObelDevice::GetTaskState(unsigned int commandID) const
{
    return TaskRole(commandID, 2, 4);
}

tuint32 CCmdProcLiveStopObelDevice::GetStopCommand() const
{
    return 0x502;
}

tuint32 CCmdProcLiveStopObelDevice::GetCompleteCommand() const
{
    return 0x10002;
}

CCmdProcParam*
CCmdProcLiveStopObelDevice::GetStopCommandParam(_ulmo_pack_cmd_extend_task* task) const
{
    return NewLiveStreamStop(task);
}

CCmdProcParam*
CCmdProcLiveStopObelDevice::GetCompleteCommandParam(_ulmo_pack_cmd_extend_task* task) const
{
    return NewTaskComplete(task);
}
