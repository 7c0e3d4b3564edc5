/*
 * Turns a set-time parameter into a device request: its type is checked, then its fixed-size
 * payload goes to the base class's raw send with the target node and the waiter.
 */
#include "CCmdProcChangeTimeObelDevice.h"

#include "CCmdProcParamSetTime.h"

CCmdProcChangeTimeObelDevice::CCmdProcChangeTimeObelDevice(_ulmo_net_protocol_def_ command,
                                                           signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag)
{}

CCmdProcChangeTimeObelDevice::~CCmdProcChangeTimeObelDevice() {}

tint32 CCmdProcChangeTimeObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    // dynamic_cast yields null for a null parameter as well as for one of another type, so both
    // return 0 and nothing is sent.
    const CCmdProcParamSetTime* request = dynamic_cast<const CCmdProcParamSetTime*>(param);
    if (!request)
        return 0;
    return CCmdProcObelBase::ExecuteCommand(request->m_Payload, sizeof(request->m_Payload),
                                            request->m_dwTargetNodeID, request->m_pWaiter);
}

CCmdProcObject* CCmdProcChangeTimeObelDevice::Clone() const
{
    return new CCmdProcChangeTimeObelDevice(m_dwCommand, m_bBaseFlag);
}
