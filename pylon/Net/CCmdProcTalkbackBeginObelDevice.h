// Opens a talk (0x701) or broadcast (0x703) stream, as a live start; a device request of the
// same id also carries a stream handle.
#pragma once

#include "CCmdProcLiveStartObelDevice.h"

class CCmdProcTalkbackBeginObelDevice : public CCmdProcLiveStartObelDevice
{
public:
    CCmdProcTalkbackBeginObelDevice(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CCmdProcTalkbackBeginObelDevice() override;

    void OnRequestCommand(const void* data, unsigned long length, bool fromPeer) override;
    CCmdProcObject* Clone() const override;
    tuint32 GetStopCommand() const override;
    tuint32 GetCompleteCommand() const override;
};
