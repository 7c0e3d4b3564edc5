/*
 * Sends a command that belongs to a playback task. ExecuteCommand unpacks the parameter and gives
 * its data, target and waiter to the base class along with the task id, and the other methods tie
 * the command to the playback stop 0x807 and the completion 0x20002.
 */
#include "CCmdProcTaskIndexObelDevice.h"

#include "CCmdProcParamPbStream.h"

CCmdProcTaskIndexObelDevice::CCmdProcTaskIndexObelDevice(_ulmo_net_protocol_def_ command,
                                                         signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag)
{}

CCmdProcTaskIndexObelDevice::~CCmdProcTaskIndexObelDevice() {}

tint32 CCmdProcTaskIndexObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    const CCmdProcParamPbStream* request = dynamic_cast<const CCmdProcParamPbStream*>(param);
    // The cast gives null for a null parameter and for one of another class, so both end here.
    if (!request)
        return 0;
    GUID task = request->m_TaskGUID;
    return CCmdProcObelBase::ExecuteCommand(request->m_pData, request->m_dwLength,
                                            request->m_dwTargetNodeID, task, request->m_pWaiter);
}

CCmdProcObject* CCmdProcTaskIndexObelDevice::Clone() const
{
    return new CCmdProcTaskIndexObelDevice(m_dwCommand, m_bBaseFlag);
}

tuint32 CCmdProcTaskIndexObelDevice::GetTaskState(unsigned int commandID) const
{
    return commandID == m_dwCommand ? 5 : 0;
}

tuint32 CCmdProcTaskIndexObelDevice::GetStopCommand() const
{
    return 0x807;
}

tuint32 CCmdProcTaskIndexObelDevice::GetCompleteCommand() const
{
    return 0x20002;
}
