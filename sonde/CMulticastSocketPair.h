// The four sockets of every usable interface: a sender and a receiver on the search group and
// on the notify group. Received datagrams go to the owning engine.
#pragma once

#include "CMulticastReceiveSocket.h"
#include "CMulticastSendSocket.h"
#include "NICInfo.h"

#include <functional>
#include <list>

class CDevIPTool;

class CMulticastSocketPair
{
public:
    static const int MAX_NIC_COUNT = 10;
    typedef std::function<bool(std::list<_TNICInfo>&, bool)> NIC_ENUMERATOR;

    CMulticastSocketPair();
    virtual ~CMulticastSocketPair();
    CMulticastSocketPair(const CMulticastSocketPair&) = delete;
    CMulticastSocketPair& operator=(const CMulticastSocketPair&) = delete;

    // Always true; with no usable interface nothing is sent or received.
    bool JoinGroup(const char* searchGroup, const char* notifyGroup, unsigned port,
                   CDevIPTool* owner);
    int InitSocks(const char* searchGroup, const char* notifyGroup, unsigned port);
    int SetSockOpts(unsigned ttl, signed char loop);
    // Stops the receive threads and closes every socket. Always true.
    bool LeaveGroup();

    bool SendTo_WhenSearch(const void* data, int length);
    // An answer goes out only on the interfaces its interface name field names.
    bool SendTo_WhenNotify(const void* data, int length);

    static int MulticastForward(void* user, char* data, int length);

    int GetNICCount() const { return m_nNICCount; }
    // Where the interfaces come from; Get_AllMacNIC_InfoEx unless replaced (tests).
    void SetNICEnumerator(const NIC_ENUMERATOR& enumerator);

private:
    void CloseAll();

    CDevIPTool* m_pOwner;
    tuint32 m_dwTTL;
    signed char m_cLoop;
    int m_nNICCount;
    CMulticastSendSocket m_searchSenders[MAX_NIC_COUNT];
    CMulticastSendSocket m_notifySenders[MAX_NIC_COUNT];
    CMulticastReceiveSocket m_searchReceivers[MAX_NIC_COUNT];
    CMulticastReceiveSocket m_notifyReceivers[MAX_NIC_COUNT];
    NIC_ENUMERATOR m_enumerator;
};
