/*
 * Hands each live block it is given to the data controller first and then to the base processor,
 * both from the same buffer. Outgoing blocks take the other path, through SendExecuteCommand,
 * which marks them as needing no reply.
 */
#include "CCmdProcLiveStreamObelDevice.h"

#include "CAppNetDataCtrl.h"

CCmdProcLiveStreamObelDevice::CCmdProcLiveStreamObelDevice(_ulmo_net_protocol_def_ command,
                                                           signed char baseFlag)
    : CCmdProcObject(command, baseFlag)
{}

CCmdProcLiveStreamObelDevice::~CCmdProcLiveStreamObelDevice() {}

tint32 CCmdProcLiveStreamObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    if (!param)
        return 0;
    // The controller gets the parameter's own pointer and length, not a copy made here.
    CAppNetDataCtrl::GetInstance()->RecvLiveStream(param->m_pData, param->m_dwLength);
    return CCmdProcObject::ExecuteCommand(param->m_pData, param->m_dwLength, param->m_pWaiter);
}

tint32 CCmdProcLiveStreamObelDevice::SendExecuteCommand(_ulmo_pack_cmd& head,
                                                        _ulmo_pack_cmd_extend* extend,
                                                        unsigned int target, const void* data,
                                                        unsigned int length)
{
    // This writes into the caller's head, so the sequence stays changed after the call.
    head.dwSequence = COURIER_DEFINE::NO_REPLY_SEQUENCE;
    return SendExeCommand(head, extend, target, data, length, 1);
}

CCmdProcObject* CCmdProcLiveStreamObelDevice::Clone() const
{
    return new CCmdProcLiveStreamObelDevice(m_dwCommand, m_bBaseFlag);
}
