/*
 * Sends the login through the transport's base processor, then gives the same data to the node
 * with Deliver and reports the send to it.
 */
#include "CLoginCmdProcObelDevice.h"

CLoginCmdProcObelDevice::CLoginCmdProcObelDevice(_ulmo_net_protocol_def_ command,
                                                 signed char baseFlag)
    : CLoginCmdProcBase(command, baseFlag)
{}

CLoginCmdProcObelDevice::~CLoginCmdProcObelDevice() {}

tint32 CLoginCmdProcObelDevice::SendExecuteCommand(_ulmo_pack_cmd& head,
                                                   _ulmo_pack_cmd_extend* extend,
                                                   unsigned int target, const void* data,
                                                   unsigned int length)
{
    // Kept until the end because the caller gets the result of the send. The node calls below
    // follow whatever it is, and they cannot change it.
    const signed char result = static_cast<signed char>(
        CLoginCmdProcBase::SendExecuteCommand(head, extend, target, data, length));
    if (m_pNetNode) {
        m_pNetNode->Deliver(this, data, length);
        m_pNetNode->OnCommandSent(0);
    }
    return result;
}

CCmdProcObject* CLoginCmdProcObelDevice::Clone() const
{
    return new CLoginCmdProcObelDevice(m_dwCommand, m_bBaseFlag);
}
