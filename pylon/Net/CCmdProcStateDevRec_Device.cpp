/*
 * Passes a record state that arrives as a parameter on to the transport, together with the id of
 * the node this processor is attached to. A parameter of another class, or a processor without a
 * node, is dropped with 0, the same value as success.
 */
#include "CCmdProcStateDevRec_Device.h"

CCmdProcStateDevRec_Device::CCmdProcStateDevRec_Device(_ulmo_net_protocol_def_ command,
                                                       signed char baseFlag)
    : CCmdProcObject(command, baseFlag)
{}

CCmdProcStateDevRec_Device::~CCmdProcStateDevRec_Device() {}

tint32 CCmdProcStateDevRec_Device::ExecuteCommand(const CCmdProcParam* param)
{
    const CCmProcParamDevRecordInfo* state = dynamic_cast<const CCmProcParamDevRecordInfo*>(param);
    if (!state || !m_pNetNode)
        return 0;
    COURIER_SetDevRecordState(m_pNetNode->GetNodeID(), 129, state->m_dwNodeID, state->m_byState);
    return 0;
}

CCmdProcObject* CCmdProcStateDevRec_Device::Clone() const
{
    return new CCmdProcStateDevRec_Device(m_dwCommand, m_bBaseFlag);
}
