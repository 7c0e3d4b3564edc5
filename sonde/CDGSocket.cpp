/*
 * Manages the life of one UDP descriptor and offers binding, waiting and receiving on it. Create()
 * comes first, since a descriptor of -1 stands for no socket and makes the other calls fail. The
 * group address and port are merely stored here.
 */
#include "CDGSocket.h"

#include "CMySingleLock.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CDGSocket::CDGSocket() : m_hSocket(-1), m_szMultiAddr(), m_wMultiPort(0), m_dwNICAddr(0),
                         m_szNICName()
{
}

CDGSocket::~CDGSocket()
{
    CDGSocket::ShutDown();
}

void CDGSocket::ShutDown()
{
    if (m_hSocket < 0)
        return;
    // The result is not checked: an unconnected UDP socket may report ENOTCONN, and the descriptor
    // is closed all the same.
    shutdown(m_hSocket, SHUT_RDWR);
    close(m_hSocket);
    m_hSocket = -1;
}

int CDGSocket::Create(tuint32 nicAddress, const char* nicName, int reuse)
{
    // A virtual call, so a derived class's override runs too; the failure path below closes just
    // the descriptor.
    ShutDown();
    m_dwNICAddr = nicAddress;
    std::memset(m_szNICName, 0, sizeof(m_szNICName));
    if (nicName)
        std::strncpy(m_szNICName, nicName, sizeof(m_szNICName) - 1);

    m_hSocket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (m_hSocket < 0)
        return -1;
    if (setsockopt(m_hSocket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) < 0 ||
        setsockopt(m_hSocket, SOL_SOCKET, SO_REUSEPORT, &reuse, sizeof(reuse)) < 0) {
        CDGSocket::ShutDown();
        return -1;
    }
    return 0;
}

int CDGSocket::BindAnyAddress(tuint16 port)
{
    sockaddr_in local;
    std::memset(&local, 0, sizeof(local));
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(port);
    return bind(m_hSocket, reinterpret_cast<sockaddr*>(&local), sizeof(local)) < 0 ? -1 : 0;
}

int CDGSocket::ReceiveFrom(char* buffer, int size)
{
    if (m_hSocket < 0)
        return -1;
    const ssize_t received = recvfrom(m_hSocket, buffer, size, 0, nullptr, nullptr);
    return received < 0 ? -1 : static_cast<int>(received);
}

bool CDGSocket::SetMulticastAddr(const char* text)
{
    if (!text || std::strlen(text) > sizeof(m_szMultiAddr) - 1)
        return false;
    std::memset(m_szMultiAddr, 0, sizeof(m_szMultiAddr));
    std::strcpy(m_szMultiAddr, text);
    return true;
}

int CDGSocket::WaitReadable(int timeoutMs)
{
    // Held for the whole wait, so others wanting m_lock may wait as long as timeoutMs.
    CMySingleLock guard(&m_lock);
    if (m_hSocket < 0) {
        errno = EBADF;
        return -1;
    }
    pollfd entry;
    entry.fd = m_hSocket;
    entry.events = POLLIN;
    entry.revents = 0;
    const int result = poll(&entry, 1, timeoutMs);
    if (result <= 0)
        return result;
    // poll() counts a descriptor that is not open as an event. POLLERR passes as readable, leaving
    // the next receive to report the error.
    if (entry.revents & POLLNVAL) {
        errno = EBADF;
        return -1;
    }
    return 1;
}
