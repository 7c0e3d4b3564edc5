/*
 * Sends the fixed payload of a PTZ parameter to its target node through the base class, without
 * looking into the bytes.
 */
#include "CCmdProcPTZControlObelDevice.h"

#include "CCmdProcParamPTZControl.h"

CCmdProcPTZControlObelDevice::CCmdProcPTZControlObelDevice(_ulmo_net_protocol_def_ command,
                                                           signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag)
{}

CCmdProcPTZControlObelDevice::~CCmdProcPTZControlObelDevice() {}

tint32 CCmdProcPTZControlObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    const CCmdProcParamPTZControl* request = dynamic_cast<const CCmdProcParamPTZControl*>(param);
    // The cast also yields null for a null param, so one test covers both cases and nothing is
    // sent.
    if (!request)
        return 0;
    return CCmdProcObelBase::ExecuteCommand(request->m_Payload, sizeof(request->m_Payload),
                                            request->m_dwTargetNodeID, request->m_pWaiter);
}

CCmdProcObject* CCmdProcPTZControlObelDevice::Clone() const
{
    // Only the command id and base flag are handed over here, not the connection.
    return new CCmdProcPTZControlObelDevice(m_dwCommand, m_bBaseFlag);
}
