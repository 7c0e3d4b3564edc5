/*
 * Puts a check between an arriving login reply and its outcome; derived classes refine the check
 * or either result.
 */
#include "CLoginCmdProcBase.h"

CLoginCmdProcBase::CLoginCmdProcBase(_ulmo_net_protocol_def_ command, signed char baseFlag)
    : CCmdProcObject(command, baseFlag)
{
}

CLoginCmdProcBase::~CLoginCmdProcBase() {}

CCmdProcObject* CLoginCmdProcBase::Clone() const
{
    return new CLoginCmdProcBase(m_dwCommand, m_bBaseFlag);
}

void CLoginCmdProcBase::ReplyCommandSuccess(const void* data, unsigned int length)
{
    if (OnLoginCheck(data, length)) {
        ReplyLoginSuccess(data, length);
    } else {
        // A refused login reaches the node and the waiter as a failure with a zeroed reply, not
        // with the payload that the device sent as success.
        _ulmo_net_reply reply = {0};
        ReplyLoginFail(&reply);
    }
}

bool CLoginCmdProcBase::OnLoginCheck(const void*, unsigned int)
{
    return true;
}

void CLoginCmdProcBase::ReplyLoginSuccess(const void* data, unsigned int length)
{
    ReplySuccess(data, length, 1);
}

void CLoginCmdProcBase::ReplyLoginFail(const _ulmo_net_reply* reply)
{
    ReplyFail(reply, 1);
}

void CLoginCmdProcBase::OnConnectCmdProc() {}
