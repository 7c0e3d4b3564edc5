/*
 * Opens the stream with the inherited live start and replaces only what talk does differently: it
 * names its own stop and completion commands, and it takes a handle from an incoming request.
 */
#include "CCmdProcTalkbackBeginObelDevice.h"

CCmdProcTalkbackBeginObelDevice::CCmdProcTalkbackBeginObelDevice(_ulmo_net_protocol_def_ command,
                                                                 signed char baseFlag)
    : CCmdProcLiveStartObelDevice(command, baseFlag)
{}

CCmdProcTalkbackBeginObelDevice::~CCmdProcTalkbackBeginObelDevice() {}

void CCmdProcTalkbackBeginObelDevice::OnRequestCommand(const void* data, unsigned long length, bool)
{
    // The flag is ignored, so both kinds of request deliver their handle.
    TakeHandle(data, length);
}

CCmdProcObject* CCmdProcTalkbackBeginObelDevice::Clone() const
{
    return new CCmdProcTalkbackBeginObelDevice(m_dwCommand, m_bBaseFlag);
}

tuint32 CCmdProcTalkbackBeginObelDevice::GetStopCommand() const
{
    return 0x702;
}

tuint32 CCmdProcTalkbackBeginObelDevice::GetCompleteCommand() const
{
    return 0x30002;
}
