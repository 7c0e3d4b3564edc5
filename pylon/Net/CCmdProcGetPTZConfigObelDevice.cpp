/*
 * Sends a preset or cruise list request: the parameter's 64-bit value is copied byte for byte into
 * a buffer and sent through the base class to the parameter's target node.
 */
#include "CCmdProcGetPTZConfigObelDevice.h"

#include "CCmdProcParamGetPTZConfig.h"
#include <cstring>

CCmdProcGetPTZConfigObelDevice::CCmdProcGetPTZConfigObelDevice(_ulmo_net_protocol_def_ command,
                                                               signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag)
{}

CCmdProcGetPTZConfigObelDevice::~CCmdProcGetPTZConfigObelDevice() {}

tint32 CCmdProcGetPTZConfigObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    const CCmdProcParamGetPTZConfig* request
        = dynamic_cast<const CCmdProcParamGetPTZConfig*>(param);
    if (!request)
        return 0;
    // sizeof only reads the member's type, so buffer, copy and sent length stay equal if that type
    // changes.
    unsigned char* payload = new unsigned char[sizeof(request->m_ullPayload)];
    std::memcpy(payload, &request->m_ullPayload, sizeof(request->m_ullPayload));
    // The result is kept in a local so that the buffer can be released before returning; the
    // buffer has to outlive this call.
    const tint32 result = CCmdProcObelBase::ExecuteCommand(
        payload, sizeof(request->m_ullPayload), request->m_dwTargetNodeID, request->m_pWaiter);
    delete[] payload;
    return result;
}

CCmdProcObject* CCmdProcGetPTZConfigObelDevice::Clone() const
{
    return new CCmdProcGetPTZConfigObelDevice(m_dwCommand, m_bBaseFlag);
}
