/*
 * Takes the body and target node from a configuration parameter and sends them through the base
 * class, with the caller's waiter passed along.
 */
#include "CCmdProcRequestGetDevConfigInfo.h"

#include "CCmdProcParamConfig.h"

CCmdProcRequestGetDevConfigInfo::CCmdProcRequestGetDevConfigInfo(_ulmo_net_protocol_def_ command,
                                                                 signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag)
{}

CCmdProcRequestGetDevConfigInfo::~CCmdProcRequestGetDevConfigInfo() {}

tint32 CCmdProcRequestGetDevConfigInfo::ExecuteCommand(const CCmdProcParam* param)
{
    const CCmdProcParamConfig* request = dynamic_cast<const CCmdProcParamConfig*>(param);
    // A null parameter or one of another class returns 0 before anything is sent.
    if (!request)
        return 0;
    // The length goes along unchecked against the content, so an empty body is passed on as it is.
    return CCmdProcObelBase::ExecuteCommand(request->m_pData, request->m_dwLength,
                                            request->m_dwTargetNodeID, request->m_pWaiter);
}

CCmdProcObject* CCmdProcRequestGetDevConfigInfo::Clone() const
{
    return new CCmdProcRequestGetDevConfigInfo(m_dwCommand, m_bBaseFlag);
}
