// Processor base of the login command 0x101. CNetNode::Login uses the prototype registered for
// 0x101 and the node's device type when there is one, else this class itself.
#pragma once

#include "CCmdProcObject.h"

class COURIER_API CLoginCmdProcBase : public CCmdProcObject
{
public:
    CLoginCmdProcBase(_ulmo_net_protocol_def_ command, signed char baseFlag);
    ~CLoginCmdProcBase() override;

    CCmdProcObject* Clone() const override;
    // A success reply goes through OnLoginCheck to ReplyLoginSuccess or ReplyLoginFail.
    void ReplyCommandSuccess(const void* data, unsigned int length) override;

    // True when a success reply is acceptable. Default: true.
    virtual bool OnLoginCheck(const void* data, unsigned int length);
    // Defaults: ReplySuccess(data, length, 1) and ReplyFail(reply, 1).
    virtual void ReplyLoginSuccess(const void* data, unsigned int length);
    virtual void ReplyLoginFail(const _ulmo_net_reply* reply);
    // Called once the connection is registered, before the login is sent. Default: nothing.
    virtual void OnConnectCmdProc();
};
