// Receives the connections accepted on a listening port, on the listener's own thread.
#pragma once

#include "conduit_global.h"

class CONDUIT_API CListenSocketObserver
{
public:
    virtual ~CListenSocketObserver() {}
    // socket: a connection handle the observer now owns (close it with
    // CONDUIT_DestroyHNetCommunication or hand it on); address: the peer's IPv4 address in
    // network byte order.
    virtual void OnAcceptCreateSocket(int socket, unsigned short port, unsigned int address) = 0;
};
