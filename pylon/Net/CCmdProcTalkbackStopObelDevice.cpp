/*
 * Closes the stream with the inherited live stop, unchanged. Only the copy and the two command ids
 * are its own: 0x702 for the stop and 0x30002 for the completion.
 */
#include "CCmdProcTalkbackStopObelDevice.h"

CCmdProcTalkbackStopObelDevice::CCmdProcTalkbackStopObelDevice(_ulmo_net_protocol_def_ command,
                                                               signed char baseFlag)
    : CCmdProcLiveStopObelDevice(command, baseFlag)
{}

CCmdProcTalkbackStopObelDevice::~CCmdProcTalkbackStopObelDevice() {}

CCmdProcObject* CCmdProcTalkbackStopObelDevice::Clone() const
{
    return new CCmdProcTalkbackStopObelDevice(m_dwCommand, m_bBaseFlag);
}

tuint32 CCmdProcTalkbackStopObelDevice::GetStopCommand() const
{
    return 0x702;
}

tuint32 CCmdProcTalkbackStopObelDevice::GetCompleteCommand() const
{
    return 0x30002;
}
