/*
 * Keeps the connection table, the listeners and the wait limits behind the library's exported
 * functions. A connect or an accepted descriptor becomes a shared socket object under a new
 * handle, and later calls look that handle up and work on their own shared copy. One lock guards
 * the table and limits, a second the listeners. Slow work, such as joining an accept thread or
 * polling a socket, runs on objects taken out of the maps or shared from them, after the lock is
 * released.
 */
#include "CConduitManager.h"

#include "CConduitSocket.h"
#include "CListenPort.h"
#include "Conduit.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// IPv4 address of a dotted address or host name, in network byte order.
bool Resolve(const char* address, in_addr& out)
{
    // A dotted address is converted directly, so it never costs a resolver lookup.
    if (inet_pton(AF_INET, address, &out) == 1)
        return true;
    addrinfo hints = {};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid; the first address of
    // the list is used.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(address, nullptr, &hints, &list) != 0 || !list)
        return false;
    out = reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr;
    freeaddrinfo(list);
    return true;
}

} // namespace

CConduitManager& CConduitManager::Instance()
{
    static CConduitManager manager;
    return manager;
}

CConduitManager::CConduitManager()
    : m_nextHandle(1), m_p2pPort(0), m_receiveLimit(3000), m_connectLimit(10000)
{
}

void CConduitManager::SetP2PServer(const char* server, unsigned int port)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_p2pServer = server ? server : "";
    m_p2pPort = port;
}

void CConduitManager::Quit()
{
    // Listeners go first: a running accept thread could still add a connection after the table was
    // emptied. They are swapped out so that the joins happen without the listen lock, which an
    // observer call still in progress may need.
    std::map<unsigned short, std::unique_ptr<CListenPort>> listeners;
    {
        std::lock_guard<std::mutex> guard(m_listenLock);
        listeners.swap(m_listeners);
    }
    listeners.clear(); // joins the accept threads
    std::map<int, std::shared_ptr<CConduitSocket>> sockets;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        sockets.swap(m_sockets);
    }
    for (auto& entry : sockets)
        entry.second->Shutdown();
}

int CConduitManager::Insert(const std::shared_ptr<CConduitSocket>& socket)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Handles are positive and not reused while in use; the counter wraps at INT_MAX.
    for (int tries = 0; tries < 1024; ++tries) {
        // Example: with the counter at INT_MAX that handle is tried and the next is 1, skipping 0,
        // which means failure. After 1024 taken handles in a row the search gives up.
        int handle = m_nextHandle;
        m_nextHandle = m_nextHandle == INT_MAX ? 1 : m_nextHandle + 1;
        if (m_sockets.find(handle) == m_sockets.end()) {
            m_sockets[handle] = socket;
            return handle;
        }
    }
    return 0;
}

int CConduitManager::Connect(const char* address, unsigned short port)
{
    in_addr ip;
    if (!address || !*address || !Resolve(address, ip))
        return 0;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr = ip;
    a.sin_port = htons(port);
    // A non-blocking connect normally reports EINPROGRESS and is finished later by PollConnect. An
    // immediate refusal still gets a handle, so the caller learns of it the same way as of a late
    // one.
    CConduitSocket::State state = CConduitSocket::STATE_CONNECTING;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0)
        state = CConduitSocket::STATE_CONNECTED;
    else if (errno != EINPROGRESS)
        state = CConduitSocket::STATE_FAILED; // reported through PopConnectResult
    // If no handle is free, the socket object dies here and its destructor closes the descriptor.
    return Insert(std::make_shared<CConduitSocket>(fd, state));
}

int CConduitManager::AddConnected(int fd)
{
    int handle = Insert(std::make_shared<CConduitSocket>(fd, CConduitSocket::STATE_CONNECTED));
    return handle;
}

bool CConduitManager::PopConnectResult(int handle, int& result)
{
    std::shared_ptr<CConduitSocket> socket = Find(handle);
    if (!socket) {
        result = CONDUIT_CONNECT_FAILED;
        return true;
    }
    std::chrono::milliseconds limit;
    {
        // Find has already taken and released this non-recursive lock, so the limit needs its own
        // short locked copy.
        std::lock_guard<std::mutex> guard(m_lock);
        limit = m_connectLimit;
    }
    if (!socket->PollConnect(limit))
        return false;
    result = socket->GetResult();
    return true;
}

std::shared_ptr<CConduitSocket> CConduitManager::Find(int handle)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_sockets.find(handle);
    return it == m_sockets.end() ? nullptr : it->second;
}

void CConduitManager::CancelConnect(int handle)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_sockets.find(handle);
    if (it != m_sockets.end() && it->second->GetState() == CConduitSocket::STATE_CONNECTING)
        m_sockets.erase(it);
}

void CConduitManager::Destroy(int handle)
{
    std::shared_ptr<CConduitSocket> socket;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_sockets.find(handle);
        if (it == m_sockets.end())
            return;
        socket = it->second;
        m_sockets.erase(it);
    }
    // Another thread may still hold the socket inside a receive or send; shutting it down ends
    // that wait, and the descriptor closes with the last holder.
    socket->Shutdown();
}

int CConduitManager::Detach(int handle)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_sockets.find(handle);
    if (it == m_sockets.end() || it->second->GetState() != CConduitSocket::STATE_CONNECTED)
        return -1;
    // Release must come before the erase, or the socket's destructor would close the descriptor
    // being handed out.
    int fd = it->second->Release();
    m_sockets.erase(it);
    return fd;
}

bool CConduitManager::StartListen(unsigned short port, CListenSocketObserver* observer, bool reuse)
{
    // Held through Start, so two callers cannot both find the port free and bind it. The listener
    // enters the map only after it has started.
    std::lock_guard<std::mutex> guard(m_listenLock);
    if (m_listeners.find(port) != m_listeners.end())
        return true;
    std::unique_ptr<CListenPort> listener(new CListenPort(*this, port, observer));
    if (!listener->Start(reuse))
        return false;
    m_listeners[port] = std::move(listener);
    return true;
}

void CConduitManager::StopListen(unsigned short port)
{
    std::unique_ptr<CListenPort> listener;
    {
        std::lock_guard<std::mutex> guard(m_listenLock);
        auto it = m_listeners.find(port);
        if (it == m_listeners.end())
            return;
        // Taken out of the map under the lock but stopped outside it, since Stop waits for an
        // observer call that may itself start or stop another port.
        listener = std::move(it->second);
        m_listeners.erase(it);
    }
    listener->Stop();
}

void CConduitManager::SetLimits(unsigned int receiveMs, unsigned int connectMs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Example: 5000 and 0 set the receive limit to five seconds and leave the connect limit as it
    // was.
    if (receiveMs)
        m_receiveLimit = std::chrono::milliseconds(receiveMs);
    if (connectMs)
        m_connectLimit = std::chrono::milliseconds(connectMs);
}

std::chrono::milliseconds CConduitManager::ReceiveLimit()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_receiveLimit;
}
