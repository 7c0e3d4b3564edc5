/*
 * Runs one listening socket with a thread that polls it together with a wake pipe. Each accepted
 * descriptor is registered with the manager, and its handle goes to the observer. Stop writes to
 * the pipe, joins the thread and only then closes the descriptors the thread was using.
 */
#include "CListenPort.h"

#include "CConduitManager.h"
#include "CListenSocketObserver.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CListenPort::CListenPort(CConduitManager& manager, unsigned short port,
                         CListenSocketObserver* observer)
    : m_manager(manager), m_port(port), m_pObserver(observer), m_listenFd(-1),
      m_wakePipe{-1, -1}
{
}

CListenPort::~CListenPort()
{
    Stop();
}

bool CListenPort::Start(bool reuse)
{
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    if (reuse) {
        int one = 1;
        setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    }
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(m_port);
    // If any step fails, Stop closes whatever was opened; no thread exists yet to join.
    if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
        listen(m_listenFd, 64) != 0 || pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Stop();
        return false;
    }
    // Started last, because the loop reads both descriptors without a lock.
    m_thread = std::thread(&CListenPort::AcceptLoop, this);
    return true;
}

void CListenPort::Stop()
{
    if (m_thread.joinable()) {
        char c = 1;
        // The loop polls without a time-out, so this byte is what ends it.
        ssize_t ignored = write(m_wakePipe[1], &c, 1);
        (void)ignored;
        m_thread.join();
    }
    auto closeFd = [](int& fd) {
        if (fd >= 0)
            close(fd);
        // Resetting to -1 lets the destructor call Stop again without closing anything twice.
        fd = -1;
    };
    closeFd(m_listenFd);
    closeFd(m_wakePipe[0]);
    closeFd(m_wakePipe[1]);
}

void CListenPort::AcceptLoop()
{
    for (;;) {
        pollfd p[2] = {{m_listenFd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        int n = poll(p, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (p[1].revents & POLLIN))
            return;
        sockaddr_in peer = {};
        socklen_t len = sizeof(peer);
        int fd = accept4(m_listenFd, reinterpret_cast<sockaddr*>(&peer), &len,
                         SOCK_NONBLOCK | SOCK_CLOEXEC);
        // The connection may be gone again by now; the non-blocking listener then returns an error
        // instead of hanging the thread.
        if (fd < 0)
            continue;
        // On handle 0 the descriptor has already been closed along with its socket object.
        int handle = m_manager.AddConnected(fd);
        if (handle != 0 && m_pObserver)
            m_pObserver->OnAcceptCreateSocket(handle, m_port, peer.sin_addr.s_addr);
        else if (handle != 0)
            m_manager.Destroy(handle);
    }
}
