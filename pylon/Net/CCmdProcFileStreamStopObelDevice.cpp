/*
 * Sends the control requests of a running playback task. The answer, good or bad, leads to
 * EndTask, which tells the net node that the task is over if the command was one of the stops.
 */
#include "CCmdProcFileStreamStopObelDevice.h"

#include "CCmdProcParamPbStream.h"

CCmdProcFileStreamStopObelDevice::CCmdProcFileStreamStopObelDevice(_ulmo_net_protocol_def_ command,
                                                                   signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag)
{}

CCmdProcFileStreamStopObelDevice::~CCmdProcFileStreamStopObelDevice() {}

tint32 CCmdProcFileStreamStopObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    const CCmdProcParamPbStream* request = dynamic_cast<const CCmdProcParamPbStream*>(param);
    return request ? SendPlaybackPacket(*request) : 0;
}

void CCmdProcFileStreamStopObelDevice::EndTask()
{
    // With 0x804 or 0x805 the test fails and the node keeps the task; with 0x807 or 0x80A it is
    // told of the end, provided there is a node.
    if (m_pNetNode && (m_dwCommand == 0x807 || m_dwCommand == 0x80A))
        m_pNetNode->OnPlaybackTaskEnded(m_TaskGUID);
}

void CCmdProcFileStreamStopObelDevice::OnSendCommandSuccess(const void*, unsigned int)
{
    EndTask();
}

void CCmdProcFileStreamStopObelDevice::OnSendCommandFail(const void*, unsigned int)
{
    // A failed stop ends the task just as a successful one does, so the node doesn't go on holding
    // a task that the program has given up.
    EndTask();
}

CCmdProcObject* CCmdProcFileStreamStopObelDevice::Clone() const
{
    return new CCmdProcFileStreamStopObelDevice(m_dwCommand, m_bBaseFlag);
}

tuint32 CCmdProcFileStreamStopObelDevice::GetTaskState(unsigned int commandID) const
{
    // 2 and 4 mark the stop side; the start processor passes 1 and 3.
    return TaskRole(commandID, 2, 4);
}

tuint32 CCmdProcFileStreamStopObelDevice::GetStopCommand() const
{
    return 0x807;
}

tuint32 CCmdProcFileStreamStopObelDevice::GetCompleteCommand() const
{
    return 0x20002;
}

CCmdProcParam*
CCmdProcFileStreamStopObelDevice::GetStopCommandParam(_ulmo_pack_cmd_extend_task* task) const
{
    return NewPlaybackStop(task);
}

CCmdProcParam*
CCmdProcFileStreamStopObelDevice::GetCompleteCommandParam(_ulmo_pack_cmd_extend_task* task) const
{
    return NewTaskComplete(task);
}
