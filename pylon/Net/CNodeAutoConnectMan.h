// Keeps the configured nodes connected: once a second it starts a login for every device,
// transfer server and storage server that has a port, no connection and no login under way
// (and that did not just refuse the login: CLoginManager::WaitsAfterRefusal), counts the
// attempts per node, and tears down the connections of nodes that left the tree.
#pragma once

#include "CListenSocketObserver.h"
#include "CLock.h"
#include "CMyEvent.h"

#include <atomic>
#include <map>
#include <pthread.h>
#include <set>

class CLocalNode;

class CNodeAutoConnectMan : public CListenSocketObserver
{
public:
    static CNodeAutoConnectMan* Instance();
    static void DesoryInstance();

    bool Initial();
    void Quit();
    bool Start();
    void Stop();
    int GetNodeConnectTimes(unsigned int nodeID);
    static bool IsNeedConnectNode(const CLocalNode* node);

    // One pass of the connection thread; tests drive it by hand while the thread is stopped.
    void ConnectPass();
    // Whether the transport holds a live node for the id: COURIER_HasNetNode unless a test
    // puts its own (null restores it). Set while the thread is stopped.
    typedef bool (*ConnectedQuery)(unsigned int nodeID);
    void SetConnectedQuery(ConnectedQuery query);
    // Passes the connection thread has finished since the program started.
    unsigned int GetPassCount() const { return m_Passes; }

    // Never registered as a listener.
    void OnAcceptCreateSocket(int socket, unsigned short port, unsigned int address) override;

private:
    CNodeAutoConnectMan();
    ~CNodeAutoConnectMan() override;
    static void* ConnectThread(void* param);

    static CNodeAutoConnectMan* m_pInstance;

    pthread_t m_hConnectThread;
    std::atomic<bool> m_bRunning;
    CLock m_CountLock;
    std::map<unsigned int, int> m_ConnectTimes;
    // Node ids seen by the previous and by the current pass (connection thread only).
    std::set<unsigned int> m_PreviousIDs;
    std::set<unsigned int> m_CurrentIDs;
    CMyEvent m_WakeEvent; // cuts the pause between passes short when stopping
    ConnectedQuery m_IsConnected;
    std::atomic<unsigned int> m_Passes;
};
