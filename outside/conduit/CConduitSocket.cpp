/*
 * Wraps one non-blocking TCP descriptor and its connect state. PollConnect moves a connecting
 * socket once to connected or failed, and data and address calls work only in the connected state.
 * Receive and Send try the system call first and wait in poll only when it would block, against
 * one deadline for the whole call. Errors and a closed peer end the loop early, so callers must
 * compare the returned count with the length they asked for.
 */
#include "CConduitSocket.h"

#include "Conduit.h"

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Milliseconds left until the deadline, never negative.
int RemainingMs(std::chrono::steady_clock::time_point deadline)
{
    // The cast drops fractions: 0.6 ms left becomes 0, which the callers treat as expired.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd p = {fd, events, 0};
    for (;;) {
        int n = poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR)
            continue;
        // An error or hang-up also counts as ready; the caller's next recv or send then reports
        // it.
        return n > 0;
    }
}

} // namespace

CConduitSocket::CConduitSocket(int fd, State state)
    : m_fd(fd), m_state(state),
      m_result(state == STATE_CONNECTED ? CONDUIT_CONNECTED
                                        : state == STATE_FAILED ? CONDUIT_CONNECT_FAILED : 0),
      m_started(std::chrono::steady_clock::now())
{
    // Commands are small request/reply packets: several in flight must not wait for the
    // peer's delayed acknowledgement.
    const int on = 1;
    if (m_fd >= 0)
        setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

CConduitSocket::~CConduitSocket()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool CConduitSocket::PollConnect(std::chrono::milliseconds connectLimit)
{
    if (m_state != STATE_CONNECTING)
        return true;
    // A socket becomes writable when its connect succeeds and also when it fails, so SO_ERROR is
    // read to tell the two apart.
    pollfd p = {m_fd, POLLOUT, 0};
    int n = poll(&p, 1, 0);
    if (n > 0) {
        int error = 0;
        socklen_t len = sizeof(error);
        if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
            error = errno;
        if (error == 0) {
            m_state = STATE_CONNECTED;
            m_result = CONDUIT_CONNECTED;
        } else {
            m_state = STATE_FAILED;
            m_result = CONDUIT_CONNECT_FAILED;
        }
        return true;
    }
    // Checked only after the socket itself, so a connect that finished before a late poll still
    // counts as connected, even past the limit.
    if (std::chrono::steady_clock::now() - m_started >= connectLimit) {
        m_state = STATE_FAILED;
        m_result = CONDUIT_CONNECT_TIMED_OUT;
        return true;
    }
    return false;
}

int CConduitSocket::Receive(char* buffer, int length, bool wait, std::chrono::milliseconds limit)
{
    if (m_state != STATE_CONNECTED || !buffer || length <= 0)
        return 0;
    // The deadline covers the whole call and is not renewed by arriving data. Example: 10 bytes
    // wanted, 4 arrive, then silence until the limit: the result is 4.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int got = 0;
    while (got < length) {
        ssize_t n = recv(m_fd, buffer + got, static_cast<size_t>(length - got), MSG_DONTWAIT);
        if (n > 0) {
            got += static_cast<int>(n);
            continue;
        }
        if (n == 0)
            break; // peer closed
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            break;
        // Without waiting, the loop still drains what is already buffered and stops at the first
        // empty read.
        if (!wait)
            break;
        int left = RemainingMs(deadline);
        if (left == 0 || !WaitFor(m_fd, POLLIN, left))
            break;
    }
    return got;
}

int CConduitSocket::Send(const char* buffer, int length, std::chrono::milliseconds limit)
{
    if (m_state != STATE_CONNECTED || !buffer || length <= 0)
        return 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int sent = 0;
    while (sent < length) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
        // by default end the process.
        ssize_t n = send(m_fd, buffer + sent, static_cast<size_t>(length - sent),
                         MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            break;
        // The send buffer is full: wait for room within what is left of the deadline, then carry
        // on from the first unsent byte.
        int left = RemainingMs(deadline);
        if (left == 0 || !WaitFor(m_fd, POLLOUT, left))
            break;
    }
    return sent;
}

bool CConduitSocket::GetLocal(sockaddr_in& address) const
{
    sockaddr_in a = {};
    socklen_t len = sizeof(a);
    if (m_state != STATE_CONNECTED ||
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET)
        return false;
    address = a;
    return true;
}

bool CConduitSocket::GetPeer(sockaddr_in& address) const
{
    sockaddr_in a = {};
    socklen_t len = sizeof(a);
    if (m_state != STATE_CONNECTED ||
        getpeername(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET)
        return false;
    address = a;
    return true;
}

void CConduitSocket::Shutdown()
{
    if (m_fd >= 0)
        shutdown(m_fd, SHUT_RDWR);
}

int CConduitSocket::Release()
{
    // With -1 stored, neither the destructor nor Shutdown touches the descriptor the caller now
    // owns.
    int fd = m_fd;
    m_fd = -1;
    return fd;
}
