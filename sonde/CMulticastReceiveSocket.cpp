/*
 * Runs one receiving socket with its own thread, from opening through group membership to
 * shutdown. The order is Create, AddMemberShip, SetCallBackAndParams, StartReceive; ShutDown ends
 * the thread before it closes the descriptor. The loop waits in short passes and calls the
 * callback on the receive thread with the lock held, so a slow callback delays the next datagram.
 */
#include "CMulticastReceiveSocket.h"

#include "CMultiCastPacket.h"
#include "CMyThread.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {
// Timeout of one wait; after a quiet pass the loop tests m_bRun again.
const int WAIT_PASS_MS = 1000;
}

CMulticastReceiveSocket::CMulticastReceiveSocket()
    : m_szBuffer(), m_bRun(true), m_hThread(0), m_pUser(nullptr), m_pCallback(nullptr)
{
}

CMulticastReceiveSocket::~CMulticastReceiveSocket()
{
    // The thread uses the buffer and other members, so it must end before they are destroyed.
    CMulticastReceiveSocket::ShutDown();
}

void CMulticastReceiveSocket::ShutDown()
{
    m_bRun = false;
    // Shutting the socket down wakes the thread from its wait; it is closed only once the
    // thread has ended, so the thread never sees a descriptor number reused by someone else.
    if (m_hSocket >= 0)
        shutdown(m_hSocket, SHUT_RDWR);
    CMyThread::DestroyThd(m_hThread, __FILE__, __LINE__, "MulticastReceiveSocket");
    CDGSocket::ShutDown();
}

int CMulticastReceiveSocket::Create(tuint32 nicAddress, const char* nicName, int reuse)
{
    if (CDGSocket::Create(nicAddress, nicName, reuse) != 0)
        return -1;

    // Only the groups this socket joined, not those of the other sockets on the port.
    const int multicastAll = 0;
    if (BindAnyAddress(m_wMultiPort) != 0 ||
        setsockopt(m_hSocket, IPPROTO_IP, IP_MULTICAST_ALL, &multicastAll,
                   sizeof(multicastAll)) < 0) {
        // Create starts no thread, so the base class's close is enough here.
        CDGSocket::ShutDown();
        return -1;
    }
    return 0;
}

int CMulticastReceiveSocket::ChangeMemberShip(int option)
{
    ip_mreq request;
    std::memset(&request, 0, sizeof(request));
    if (inet_pton(AF_INET, m_szMultiAddr, &request.imr_multiaddr) != 1)
        return -1;
    // The interface is chosen by its address, so dropping must name the same group and address as
    // joining did.
    request.imr_interface.s_addr = m_dwNICAddr;
    return setsockopt(m_hSocket, IPPROTO_IP, option, &request, sizeof(request)) < 0 ? -1 : 0;
}

int CMulticastReceiveSocket::AddMemberShip()
{
    return ChangeMemberShip(IP_ADD_MEMBERSHIP);
}

int CMulticastReceiveSocket::DropMemberShip()
{
    return ChangeMemberShip(IP_DROP_MEMBERSHIP);
}

void CMulticastReceiveSocket::SetCallBackAndParams(RECEIVE_CALLBACK callback,
                                                   CMulticastSocketPair* user)
{
    // To be set before StartReceive, because the loop reads both for each datagram; with a null
    // callback datagrams are read and dropped.
    m_pCallback = callback;
    m_pUser = user;
}

void CMulticastReceiveSocket::StartReceive()
{
    if (m_hThread != 0)
        return;
    // An earlier ShutDown leaves the flag false, and a new thread would then end at its first
    // test.
    m_bRun = true;
    m_hThread = CMyThread::CreateThd(&CMulticastReceiveSocket::ReceiveThread, this, __FILE__,
                                     __LINE__, "MulticastReceiveSocket");
}

void* CMulticastReceiveSocket::ReceiveThread(void* arg)
{
    static_cast<CMulticastReceiveSocket*>(arg)->ReceiveLoop();
    return nullptr;
}

void CMulticastReceiveSocket::ReceiveLoop()
{
    while (m_bRun) {
        // Held over wait, read and callback, so each way out of a pass has to unlock.
        m_lock.Lock();
        const int ready = WaitReadable(WAIT_PASS_MS);
        if (ready == 0) {
            m_lock.Unlock();
            continue;
        }
        if (ready < 0) {
            // Saved before Unlock, which may change errno. A signal only repeats the wait; other
            // errors end the thread.
            const int error = errno;
            m_lock.Unlock();
            if (error == EINTR)
                continue;
            break;
        }
        std::memset(m_szBuffer, 0, sizeof(m_szBuffer));
        const int received = ReceiveFrom(m_szBuffer, sizeof(m_szBuffer));
        // The flag may have been cleared during the wait. Results under 140, negative ones
        // included, are dropped.
        if (m_bRun && received >= CMultiCastPacket::PACKET_SIZE && m_pCallback)
            m_pCallback(m_pUser, m_szBuffer, received);
        m_lock.Unlock();
    }
}
