// A loopback port whose connection attempts are never answered: the listener's queue (backlog
// 0) is filled by one connection it never accepts, so the system drops every further SYN and
// a connect stays in progress until the connecting side gives up.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class BlackHoleListener
{
public:
    BlackHoleListener()
    {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(a);
        if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
            listen(m_listen, 0) != 0 ||
            getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_filler >= 0 && connect(m_filler, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0)
            m_ready = true;
    }
    ~BlackHoleListener()
    {
        if (m_filler >= 0)
            close(m_filler);
        if (m_listen >= 0)
            close(m_listen);
    }
    BlackHoleListener(const BlackHoleListener&) = delete;
    BlackHoleListener& operator=(const BlackHoleListener&) = delete;

    bool Ready() const { return m_ready; }
    unsigned short Port() const { return m_port; }

private:
    int m_listen = -1;
    int m_filler = -1;
    unsigned short m_port = 0;
    bool m_ready = false;
};
