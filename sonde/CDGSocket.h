// IPv4 UDP socket serving one multicast group on one interface.
#pragma once

#include "BaseTypes.h"
#include "CLock.h"

class CDGSocket
{
public:
    CDGSocket();
    virtual ~CDGSocket();
    CDGSocket(const CDGSocket&) = delete;
    CDGSocket& operator=(const CDGSocket&) = delete;

    virtual void ShutDown();
    // 0 on success, -1 on failure (the socket is then closed). Closes an open socket first.
    virtual int Create(tuint32 nicAddress, const char* nicName, int reuse);
    virtual int ReceiveFrom(char* buffer, int size);

    // False, and no change, for a null text or one longer than 15 characters.
    bool SetMulticastAddr(const char* text);
    const char* GetMulticastAddr() const { return m_szMultiAddr; }
    void SetMulticastPort(tuint16 port) { m_wMultiPort = port; }
    tuint16 GetMulticastPort() const { return m_wMultiPort; }
    const char* GetNICName() const { return m_szNICName; }
    bool IsOpen() const { return m_hSocket >= 0; }

    // Waits until the socket is readable: 1 readable, 0 time-out, -1 error (errno set) or no
    // socket. poll() rather than select(), so any descriptor number works.
    int WaitReadable(int timeoutMs);

protected:
    // Binds to any local address on the port (0: the system picks one); 0 or -1.
    int BindAnyAddress(tuint16 port);

    int m_hSocket;
    char m_szMultiAddr[16];
    tuint16 m_wMultiPort;
    tuint32 m_dwNICAddr;  // network order
    CLock m_lock;
    char m_szNICName[16];
};
