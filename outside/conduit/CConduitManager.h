// The socket library's state: the handle table, the listeners and the wait limits.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class CConduitSocket;
class CListenPort;
class CListenSocketObserver;

class CConduitManager
{
public:
    static CConduitManager& Instance();

    void SetP2PServer(const char* server, unsigned int port);
    void Quit();

    int Connect(const char* address, unsigned short port);
    // Registers an accepted (connected) descriptor; 0 when the table is full.
    int AddConnected(int fd);
    bool PopConnectResult(int handle, int& result);
    std::shared_ptr<CConduitSocket> Find(int handle);
    void CancelConnect(int handle);
    void Destroy(int handle);
    int Detach(int handle);

    bool StartListen(unsigned short port, CListenSocketObserver* observer, bool reuse);
    void StopListen(unsigned short port);

    void SetLimits(unsigned int receiveMs, unsigned int connectMs);
    std::chrono::milliseconds ReceiveLimit();

private:
    CConduitManager();
    int Insert(const std::shared_ptr<CConduitSocket>& socket);

    std::mutex m_lock;
    std::map<int, std::shared_ptr<CConduitSocket>> m_sockets;
    int m_nextHandle;
    std::string m_p2pServer;
    unsigned int m_p2pPort;
    std::chrono::milliseconds m_receiveLimit;
    std::chrono::milliseconds m_connectLimit;

    std::mutex m_listenLock; // held while listeners start and stop, never inside m_lock
    std::map<unsigned short, std::unique_ptr<CListenPort>> m_listeners;
};
