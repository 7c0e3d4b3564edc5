/*
 * Carries a signal from the handler to Qt through a socket pair: the handler writes one byte, the
 * notifier wakes ReadPending, and that emits quitRequested for each byte read. The write end is a
 * global because a signal handler is given no object.
 */
#include "CQuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// The write end for the handler; -1 while no object is installed.
volatile sig_atomic_t g_nWriteFd = -1;

} // namespace

CQuitSignals::CQuitSignals(QObject* parent) : QObject(parent), m_Fds{-1, -1}, m_pNotifier(nullptr)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_Fds) != 0)
        return;
    m_pNotifier = new QSocketNotifier(m_Fds[1], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CQuitSignals::ReadPending);
    // Set before the handlers are installed, so the first signal already finds a descriptor.
    g_nWriteFd = m_Fds[0];
    struct sigaction action = {};
    action.sa_handler = &CQuitSignals::Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : QUIT_SIGNALS)
        ::sigaction(signalNumber, &action, nullptr);
}

CQuitSignals::~CQuitSignals()
{
    if (!m_pNotifier)
        return;
    // The defaults return before the descriptors close, so a late signal does not write to a
    // closed one.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : QUIT_SIGNALS)
        ::sigaction(signalNumber, &action, nullptr);
    g_nWriteFd = -1;
    ::close(m_Fds[0]);
    ::close(m_Fds[1]);
}

void CQuitSignals::Handler(int signalNumber)
{
    // write may change errno, which the interrupted code may still be about to read.
    const int savedErrno = errno;
    const int fd = g_nWriteFd;
    if (fd >= 0) {
        const char byte = static_cast<char>(signalNumber);
        // A full pipe already holds a request: this one may be lost.
        (void)!::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

void CQuitSignals::ReadPending()
{
    char bytes[16];
    ssize_t got;
    // The socket is non-blocking, so read returns -1 once it is drained and the loop ends.
    while ((got = ::read(m_Fds[1], bytes, sizeof(bytes))) > 0)
        for (ssize_t i = 0; i < got; ++i)
            emit quitRequested(static_cast<unsigned char>(bytes[i]));
}
