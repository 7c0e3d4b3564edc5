/*
 * Sends the payload of a log search parameter to its target node through the base class, with the
 * waiter passed along.
 */
#include "CCmdProcSearchLogDevice.h"

#include "CCmdProcParamSearchLog.h"

CCmdProcSearchLogDevice::CCmdProcSearchLogDevice(_ulmo_net_protocol_def_ command,
                                                 signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag)
{}

CCmdProcSearchLogDevice::~CCmdProcSearchLogDevice() {}

tint32 CCmdProcSearchLogDevice::ExecuteCommand(const CCmdProcParam* param)
{
    const CCmdProcParamSearchLog* request = dynamic_cast<const CCmdProcParamSearchLog*>(param);
    // Null or another parameter class returns 0 without a search being sent.
    if (!request)
        return 0;
    // The size comes from the array itself, so m_Reserved stays out of the request.
    return CCmdProcObelBase::ExecuteCommand(request->m_Payload, sizeof(request->m_Payload),
                                            request->m_dwTargetNodeID, request->m_pWaiter);
}

CCmdProcObject* CCmdProcSearchLogDevice::Clone() const
{
    return new CCmdProcSearchLogDevice(m_dwCommand, m_bBaseFlag);
}
