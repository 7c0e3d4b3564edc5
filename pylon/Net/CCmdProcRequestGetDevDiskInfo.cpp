/*
 * Sends a disk information request to the node named in a configuration parameter, using the base
 * class for the sending itself.
 */
#include "CCmdProcRequestGetDevDiskInfo.h"

#include "CCmdProcParamConfig.h"

CCmdProcRequestGetDevDiskInfo::CCmdProcRequestGetDevDiskInfo(_ulmo_net_protocol_def_ command,
                                                             signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag)
{}

CCmdProcRequestGetDevDiskInfo::~CCmdProcRequestGetDevDiskInfo() {}

tint32 CCmdProcRequestGetDevDiskInfo::ExecuteCommand(const CCmdProcParam* param)
{
    const CCmdProcParamConfig* request = dynamic_cast<const CCmdProcParamConfig*>(param);
    // Any parameter that is not a CCmdProcParamConfig, null included, returns 0 with nothing sent.
    if (!request)
        return 0;
    // The body is taken from the parameter rather than assumed empty, so whatever the caller put
    // there is passed on.
    return CCmdProcObelBase::ExecuteCommand(request->m_pData, request->m_dwLength,
                                            request->m_dwTargetNodeID, request->m_pWaiter);
}

CCmdProcObject* CCmdProcRequestGetDevDiskInfo::Clone() const
{
    return new CCmdProcRequestGetDevDiskInfo(m_dwCommand, m_bBaseFlag);
}
