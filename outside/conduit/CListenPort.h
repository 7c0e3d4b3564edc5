// One listening port and its accept thread. Accepted connections are registered with the
// manager and handed to the observer on the accept thread.
#pragma once

#include <thread>

class CListenSocketObserver;
class CConduitManager;

class CListenPort
{
public:
    CListenPort(CConduitManager& manager, unsigned short port, CListenSocketObserver* observer);
    ~CListenPort();
    CListenPort(const CListenPort&) = delete;
    CListenPort& operator=(const CListenPort&) = delete;

    // Binds, listens and starts the accept thread.
    bool Start(bool reuse);
    // Ends the thread (waiting for a running observer call) and closes the socket.
    void Stop();

private:
    void AcceptLoop();

    CConduitManager& m_manager;
    unsigned short m_port;
    CListenSocketObserver* m_pObserver;
    int m_listenFd;
    int m_wakePipe[2];
    std::thread m_thread;
};
