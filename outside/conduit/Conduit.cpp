/*
 * Exposes the connection manager as plain C functions. Each call goes to the single manager
 * instance; data and address calls first turn the handle into a shared socket and answer 0 or
 * false when it is unknown. Only the MAC lookup does its own work, reading the system's interface
 * list.
 */
#include "Conduit.h"

#include "CConduitManager.h"
#include "CConduitSocket.h"

#include <cstring>
#include <ifaddrs.h>
#include <netpacket/packet.h>
#include <string>

bool CONDUIT_Initial(const char* p2pServer, unsigned int p2pPort)
{
    CConduitManager::Instance().SetP2PServer(p2pServer, p2pPort);
    return true;
}

void CONDUIT_Quit()
{
    CConduitManager::Instance().Quit();
}

int CONDUIT_AddConnect(unsigned int, const char* address, unsigned short port)
{
    return CConduitManager::Instance().Connect(address, port);
}

int CONDUIT_AddConnectByP2P(unsigned int, const char*, unsigned short)
{
    return 0;
}

bool CONDUIT_PopConnectResult(int handle, int& result)
{
    return CConduitManager::Instance().PopConnectResult(handle, result);
}

int CONDUIT_Recv_Immediate(int socket, char* buffer, int length, signed char wait)
{
    CConduitManager& manager = CConduitManager::Instance();
    // The shared copy keeps the socket object alive through the wait, even if another thread
    // destroys the handle meanwhile.
    auto s = manager.Find(socket);
    return s ? s->Receive(buffer, length, wait != 0, manager.ReceiveLimit()) : 0;
}

int CONDUIT_Send_Immediate(int socket, char* buffer, int length)
{
    CConduitManager& manager = CConduitManager::Instance();
    auto s = manager.Find(socket);
    // A send is bounded by the receive limit too; there is no separate one.
    return s ? s->Send(buffer, length, manager.ReceiveLimit()) : 0;
}

void CONDUIT_DelConnect(int handle)
{
    // Affects only a socket still in the connecting state, so a late cancel cannot drop an
    // established connection.
    CConduitManager::Instance().CancelConnect(handle);
}

void CONDUIT_DestroyHNetCommunication(int handle)
{
    CConduitManager::Instance().Destroy(handle);
}

void CONDUIT_UnRegisterNode(int socket)
{
    CConduitManager::Instance().Destroy(socket);
}

int CONDUIT_DetachSocket(int handle)
{
    return CConduitManager::Instance().Detach(handle);
}

bool CONDUIT_GetLocalIP(int handle, sockaddr_in& address)
{
    auto s = CConduitManager::Instance().Find(handle);
    return s && s->GetLocal(address);
}

bool CONDUIT_GetRemoteIP(int handle, sockaddr_in& address)
{
    auto s = CConduitManager::Instance().Find(handle);
    return s && s->GetPeer(address);
}

bool CONDUIT_GetHostMAC(unsigned int ipv4, unsigned char* mac, int length)
{
    if (!mac || length < 6)
        return false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    // An interface appears in the list once per address, with its IPv4 and hardware addresses in
    // separate entries. The first pass finds the name that owns the IPv4 address, the second the
    // packet entry of that name.
    std::string name;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET &&
            reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr == ipv4) {
            name = i->ifa_name;
            break;
        }
    }
    bool found = !name.empty();
    if (found) {
        // Zeroed first, so an interface with no packet entry, or with a hardware address that is
        // not 6 bytes long, yields zeros and still counts as found.
        std::memset(mac, 0, 6);
        for (ifaddrs* i = list; i; i = i->ifa_next) {
            if (i->ifa_addr && i->ifa_addr->sa_family == AF_PACKET && name == i->ifa_name) {
                auto* link = reinterpret_cast<sockaddr_ll*>(i->ifa_addr);
                if (link->sll_halen == 6)
                    std::memcpy(mac, link->sll_addr, 6);
                break;
            }
        }
    }
    // Reached whether or not a match was found, as the list must be freed once getifaddrs has
    // succeeded.
    freeifaddrs(list);
    return found;
}

bool CONDUIT_StartListen(unsigned short port, CListenSocketObserver* observer, unsigned int,
                         signed char reuse)
{
    // Any non-zero reuse sets SO_REUSEADDR on the listening socket; the unnamed argument is
    // ignored.
    return CConduitManager::Instance().StartListen(port, observer, reuse != 0);
}

void CONDUIT_StopListen(unsigned short port)
{
    CConduitManager::Instance().StopListen(port);
}

void CONDUIT_SetWaitLimits(unsigned int receiveMs, unsigned int connectMs)
{
    CConduitManager::Instance().SetLimits(receiveMs, connectMs);
}
