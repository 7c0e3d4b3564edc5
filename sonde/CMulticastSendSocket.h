// Sends datagrams to its group out of one interface.
#pragma once

#include "CDGSocket.h"

class CMulticastSendSocket : public CDGSocket
{
public:
    int Create(tuint32 nicAddress, const char* nicName, int reuse) override;

    int SetSockTTLOpt(int ttl);
    int SetSockLoopOpt(int loop);
    // Bytes sent or -1.
    int SendTo(const void* data, int length);
    // Whether this socket's interface name occurs anywhere within the text.
    bool IsMatchNIC(const char* text) const;
};
