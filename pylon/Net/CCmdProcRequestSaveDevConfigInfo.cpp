/*
 * Sends the configuration body held by the parameter to its target node through the base class,
 * neither parsing nor changing it.
 */
#include "CCmdProcRequestSaveDevConfigInfo.h"

#include "CCmdProcParamConfig.h"

CCmdProcRequestSaveDevConfigInfo::CCmdProcRequestSaveDevConfigInfo(_ulmo_net_protocol_def_ command,
                                                                   signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag)
{}

CCmdProcRequestSaveDevConfigInfo::~CCmdProcRequestSaveDevConfigInfo() {}

tint32 CCmdProcRequestSaveDevConfigInfo::ExecuteCommand(const CCmdProcParam* param)
{
    const CCmdProcParamConfig* request = dynamic_cast<const CCmdProcParamConfig*>(param);
    // Null or another parameter class returns 0, and no configuration leaves the client.
    if (!request)
        return 0;
    // Pointer and length are passed as they stand, so the length must cover the whole document.
    return CCmdProcObelBase::ExecuteCommand(request->m_pData, request->m_dwLength,
                                            request->m_dwTargetNodeID, request->m_pWaiter);
}

CCmdProcObject* CCmdProcRequestSaveDevConfigInfo::Clone() const
{
    return new CCmdProcRequestSaveDevConfigInfo(m_dwCommand, m_bBaseFlag);
}
