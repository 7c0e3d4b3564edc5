/*
 * Sends the alarm output index of the parameter to its target node through the base class.
 */
#include "CCmdProcSetAlarmOutObelDevice.h"

#include "CCmdProcParamSetAlarmOut.h"

CCmdProcSetAlarmOutObelDevice::CCmdProcSetAlarmOutObelDevice(_ulmo_net_protocol_def_ command,
                                                             signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag)
{}

CCmdProcSetAlarmOutObelDevice::~CCmdProcSetAlarmOutObelDevice() {}

tint32 CCmdProcSetAlarmOutObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    const CCmdProcParamSetAlarmOut* request = dynamic_cast<const CCmdProcParamSetAlarmOut*>(param);
    // Null or another parameter class returns 0 and no output is switched.
    if (!request)
        return 0;
    // Only the index travels as data; on or off lies in the command id this object was constructed
    // with.
    return CCmdProcObelBase::ExecuteCommand(&request->m_dwPayload, sizeof(request->m_dwPayload),
                                            request->m_dwTargetNodeID, request->m_pWaiter);
}

CCmdProcObject* CCmdProcSetAlarmOutObelDevice::Clone() const
{
    return new CCmdProcSetAlarmOutObelDevice(m_dwCommand, m_bBaseFlag);
}
