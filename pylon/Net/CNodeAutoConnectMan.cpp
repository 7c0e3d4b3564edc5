#include "CNodeAutoConnectMan.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CLoginManager.h"
#include "CMySingleLock.h"
#include "CMyThread.h"
#include "CPylonTiming.h"
#include "Courier.h"

CNodeAutoConnectMan* CNodeAutoConnectMan::m_pInstance = nullptr;

CNodeAutoConnectMan* CNodeAutoConnectMan::Instance()
{
    if (!m_pInstance)
        m_pInstance = new CNodeAutoConnectMan;
    return m_pInstance;
}

void CNodeAutoConnectMan::DesoryInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

CNodeAutoConnectMan::CNodeAutoConnectMan()
    : m_hConnectThread(0), m_bRunning(false), m_WakeEvent(0, 1), m_IsConnected(COURIER_HasNetNode),
      m_Passes(0)
{
}

CNodeAutoConnectMan::~CNodeAutoConnectMan()
{
    Stop();
}

bool CNodeAutoConnectMan::Initial()
{
    return true;
}

void CNodeAutoConnectMan::Quit() {}

bool CNodeAutoConnectMan::Start()
{
    if (m_bRunning)
        return true;
    m_bRunning = true;
    m_WakeEvent.ResetEvent();
    m_hConnectThread = CMyThread::CreateThd(&CNodeAutoConnectMan::ConnectThread, this, __FILE__,
                                            __LINE__, "状态处理线程！");
    return true;
}

void CNodeAutoConnectMan::Stop()
{
    if (!m_bRunning)
        return;
    m_bRunning = false;
    m_WakeEvent.SetEvent();
    if (m_hConnectThread)
        CMyThread::DestroyThd(m_hConnectThread, __FILE__, __LINE__, "状态处理线程！");
    m_hConnectThread = 0;
}

int CNodeAutoConnectMan::GetNodeConnectTimes(unsigned int nodeID)
{
    CMySingleLock guard(&m_CountLock);
    auto it = m_ConnectTimes.find(nodeID);
    return it == m_ConnectTimes.end() ? 0 : it->second;
}

bool CNodeAutoConnectMan::IsNeedConnectNode(const CLocalNode* node)
{
    return node && (node->IsPU() || node->IsMDU() || node->IsMSU());
}

void CNodeAutoConnectMan::SetConnectedQuery(ConnectedQuery query)
{
    m_IsConnected = query ? query : COURIER_HasNetNode;
}

void CNodeAutoConnectMan::OnAcceptCreateSocket(int, unsigned short, unsigned int) {}

void* CNodeAutoConnectMan::ConnectThread(void* param)
{
    CNodeAutoConnectMan* manager = static_cast<CNodeAutoConnectMan*>(param);
    while (manager->m_bRunning) {
        manager->ConnectPass();
        ++manager->m_Passes;
        // The pause follows the pass: a long pass does not shorten it.
        manager->m_WakeEvent.WaitEvent(CPylonTiming::ConnectPassMs());
    }
    return nullptr;
}

void CNodeAutoConnectMan::ConnectPass()
{
    CLoginManager* logins = CLoginManager::GetInstance();
    // No login can start yet (the SDK is still starting): counting attempts now would count
    // logins that never happened. The pass waits for the next turn.
    if (!logins->IsRunning())
        return;
    m_PreviousIDs.swap(m_CurrentIDs);
    m_CurrentIDs.clear();
    // Only storage servers, transfer servers and devices can need a connection: walking their
    // kinds alone keeps the pass (and its hold on the node manager's lock) independent of the
    // number of channels, sensors and areas.
    {
        CMSUIterator storage;
        CMDUIterator transfer;
        CPUIterator devices;
        for (CIteratorBase* nodes : {static_cast<CIteratorBase*>(&storage),
                                     static_cast<CIteratorBase*>(&transfer),
                                     static_cast<CIteratorBase*>(&devices)}) {
            while (nodes->HasNext()) {
                CLocalNode* node = nodes->GetNext();
                if (!IsNeedConnectNode(node))
                    continue;
                const unsigned int id = node->GetNodeID();
                tuint16 port = 0;
                node->GetPort(port);
                // The login manager first: a login registers its node with the transport before
                // its controller leaves the list, so a node seen in neither place, asked in this
                // order, is really not connected. Asked the other way round, a login finishing
                // between the two questions would be started a second time.
                // A device that refused the login waits as one that did not answer would.
                if (port != 0 && !logins->HasNode(static_cast<int>(id)) && !m_IsConnected(id) &&
                    !logins->WaitsAfterRefusal(*node)) {
                    logins->LoginNode(node);
                    CMySingleLock guard(&m_CountLock);
                    ++m_ConnectTimes[id];
                }
                m_PreviousIDs.erase(id);
                m_CurrentIDs.insert(id);
            }
        }
    }
    // What is left of the previous pass has left the tree.
    for (unsigned int id : m_PreviousIDs) {
        logins->StopLogin(static_cast<int>(id));
        CNetNodeIterator connections(id);
        if (CNetNode* node = connections.GetNode())
            COURIER_DelNetNode(node);
        CMySingleLock guard(&m_CountLock);
        m_ConnectTimes.erase(id);
    }
    m_PreviousIDs.clear();
}
