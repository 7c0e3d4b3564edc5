/*
 * Turns a colour parameter into a device request. The payload is passed on as it stands, without a
 * look at its values, along with the target node and the waiter held in the same parameter.
 */
#include "CCmdProcColorSetObelDevice.h"

#include "CCmdProcParamColorSet.h"

CCmdProcColorSetObelDevice::CCmdProcColorSetObelDevice(_ulmo_net_protocol_def_ command,
                                                       signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag)
{}

CCmdProcColorSetObelDevice::~CCmdProcColorSetObelDevice() {}

tint32 CCmdProcColorSetObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    const CCmdProcParamColorSet* request = dynamic_cast<const CCmdProcParamColorSet*>(param);
    // A null parameter and one of another type both end here, before the payload is touched.
    if (!request)
        return 0;
    return CCmdProcObelBase::ExecuteCommand(request->m_Payload, sizeof(request->m_Payload),
                                            request->m_dwTargetNodeID, request->m_pWaiter);
}

CCmdProcObject* CCmdProcColorSetObelDevice::Clone() const
{
    return new CCmdProcColorSetObelDevice(m_dwCommand, m_bBaseFlag);
}
