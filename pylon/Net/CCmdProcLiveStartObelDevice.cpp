/*
 * Opens a live stream and keeps the handle the device answers with. The reply passes through
 * OnSendRequestCommand, which stores the handle, and OnSendCommandSuccess then reports the task
 * and that handle to the net node.
 */
#include "CCmdProcLiveStartObelDevice.h"

#include <cstring>

CCmdProcLiveStartObelDevice::CCmdProcLiveStartObelDevice(_ulmo_net_protocol_def_ command,
                                                         signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag), m_ullStreamHandle(0)
{}

CCmdProcLiveStartObelDevice::~CCmdProcLiveStartObelDevice() {}

tint32 CCmdProcLiveStartObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    return SendStreamValue(param, m_ullStreamHandle);
}

void CCmdProcLiveStartObelDevice::TakeHandle(const void* data, unsigned long length)
{
    // A 12-byte reply gives its first 8 bytes; a 4-byte or null one changes nothing.
    if (data && length >= sizeof(m_ullStreamHandle))
        std::memcpy(&m_ullStreamHandle, data, sizeof(m_ullStreamHandle));
}

void CCmdProcLiveStartObelDevice::OnSendRequestCommand(const void* data, unsigned int length)
{
    // The handle is stored before the data is delivered, so it is already in place when
    // DeliverData runs.
    TakeHandle(data, length);
    DeliverData(data, length);
}

void CCmdProcLiveStartObelDevice::OnSendCommandSuccess(const void*, unsigned int)
{
    // Reports whatever the member holds at this point, so the device's handle gets through only if
    // its reply was taken first. The pointer leads into this processor and is good only as long as
    // the processor lives.
    if (m_pNetNode)
        m_pNetNode->OnStreamTaskStarted(m_TaskGUID, &m_ullStreamHandle);
}

CCmdProcObject* CCmdProcLiveStartObelDevice::Clone() const
{
    return new CCmdProcLiveStartObelDevice(m_dwCommand, m_bBaseFlag);
}

tuint32 CCmdProcLiveStartObelDevice::GetTaskState(unsigned int commandID) const
{
    // 1 and 3 mark the start side; the live stop processor passes 2 and 4.
    return TaskRole(commandID, 1, 3);
}

tuint32 CCmdProcLiveStartObelDevice::GetStopCommand() const
{
    return 0x502;
}

tuint32 CCmdProcLiveStartObelDevice::GetCompleteCommand() const
{
    return 0x10002;
}

CCmdProcParam*
CCmdProcLiveStartObelDevice::GetStopCommandParam(_ulmo_pack_cmd_extend_task* task) const
{
    return NewLiveStreamStop(task);
}

CCmdProcParam*
CCmdProcLiveStartObelDevice::GetCompleteCommandParam(_ulmo_pack_cmd_extend_task* task) const
{
    return NewTaskComplete(task);
}
