/*
 * Sends datagrams to a multicast group through one chosen interface. The group address and port
 * must be set before SendTo, which builds the destination from them on each call, and Create must
 * have succeeded before the options are set.
 */
#include "CMulticastSendSocket.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

int CMulticastSendSocket::Create(tuint32 nicAddress, const char* nicName, int reuse)
{
    if (CDGSocket::Create(nicAddress, nicName, reuse) != 0)
        return -1;

    in_addr outgoing;
    outgoing.s_addr = nicAddress;
    // Port 0 lets the system pick a free source port. IP_MULTICAST_IF fixes the outgoing
    // interface, which the routing table would otherwise choose.
    if (BindAnyAddress(0) != 0 ||
        setsockopt(m_hSocket, IPPROTO_IP, IP_MULTICAST_IF, &outgoing, sizeof(outgoing)) < 0) {
        CDGSocket::ShutDown();
        return -1;
    }
    return 0;
}

int CMulticastSendSocket::SetSockTTLOpt(int ttl)
{
    return setsockopt(m_hSocket, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof(ttl)) < 0 ? -1 : 0;
}

int CMulticastSendSocket::SetSockLoopOpt(int loop)
{
    return setsockopt(m_hSocket, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof(loop)) < 0 ? -1
                                                                                        : 0;
}

int CMulticastSendSocket::SendTo(const void* data, int length)
{
    if (m_hSocket < 0 || length < 0)
        return -1;
    sockaddr_in group;
    std::memset(&group, 0, sizeof(group));
    group.sin_family = AF_INET;
    group.sin_port = htons(m_wMultiPort);
    if (inet_pton(AF_INET, m_szMultiAddr, &group.sin_addr) != 1)
        return -1;
    const ssize_t sent = sendto(m_hSocket, data, length, 0, reinterpret_cast<sockaddr*>(&group),
                                sizeof(group));
    return sent < 0 ? -1 : static_cast<int>(sent);
}

bool CMulticastSendSocket::IsMatchNIC(const char* text) const
{
    // The text is searched for the socket's name, not the reverse: a socket on "eth0" matches
    // "eth0:1", but one on "eth0:1" does not match "eth0".
    return text && std::strstr(text, m_szNICName) != nullptr;
}
