/*
 * Keeps the registry of connections, the prototypes that processors are cloned from and the
 * observer lists, under separate locks. AddNode takes over a socket, registers the node and starts
 * its reader thread. The entry leaves through DeleteNode, through OnNodeLost when the connection
 * ends, or when a new login replaces a dead node; whoever erases it drops the registry's
 * reference, so that happens once. Stop closes the live nodes and waits for m_iReaders to reach 0,
 * after which Quit can free the prototypes.
 */
#include "CCourierManager.h"

#include "CAlarmStateObserver.h"
#include "CCmdProcObject.h"
#include "CConnectStateObserver.h"
#include "CNetNode.h"
#include "Conduit.h"

#include <algorithm>

CCourierManager& CCourierManager::Instance()
{
    // Built on first use; the language makes this initialisation thread-safe, so no lock is
    // needed.
    static CCourierManager manager;
    return manager;
}

CCourierManager::CCourierManager()
    : m_dwAppNodeType(0), m_dwAppNodeID(0), m_WaitLimitMs(60000), m_KeepAliveMs(4000),
      m_SilenceMs(10000), m_iReaders(0)
{
}

void CCourierManager::Initial(tuint32 appNodeType)
{
    m_dwAppNodeType = appNodeType;
}

void CCourierManager::Start() {}

void CCourierManager::Stop()
{
    std::vector<CNetNode*> nodes;
    // Works on a snapshot because DeleteNode takes the non-recursive registry lock itself. The
    // iterator references keep each node valid after the registry's reference is gone.
    CollectNodes(true, 0, nodes);
    for (CNetNode* node : nodes) {
        DeleteNode(node);
        node->DecReference(COURIER_DEFINE::REF_KEY_ITERATOR);
    }
    // Every reader has finished its end-of-connection work once this returns.
    std::unique_lock<std::mutex> guard(m_RegistryLock);
    // The wait releases the lock, which lets OnReaderExit count down. Calling Stop from a reader
    // thread would hang, as that thread's own count could not drop.
    m_ReadersDone.wait(guard, [this] { return m_iReaders == 0; });
}

void CCourierManager::Quit()
{
    // Comes first because running readers may still need prototypes to clone.
    Stop();
    std::lock_guard<std::mutex> guard(m_ProtoLock);
    for (auto& entry : m_Prototypes)
        delete entry.second;
    m_Prototypes.clear();
}

std::chrono::milliseconds CCourierManager::GetWaitLimit() const
{
    return std::chrono::milliseconds(m_WaitLimitMs.load());
}

void CCourierManager::SetWaitLimit(unsigned int ms)
{
    // A value of 0 keeps the current limit.
    if (ms)
        m_WaitLimitMs = ms;
}

void CCourierManager::GetSilenceLimits(std::chrono::milliseconds& keepAlive,
                                       std::chrono::milliseconds& silence) const
{
    std::lock_guard<std::mutex> guard(m_SilenceLock);
    keepAlive = std::chrono::milliseconds(m_KeepAliveMs);
    silence = std::chrono::milliseconds(m_SilenceMs);
}

void CCourierManager::SetSilenceLimits(unsigned int keepAliveMs, unsigned int silenceMs)
{
    std::lock_guard<std::mutex> guard(m_SilenceLock);
    // A 0 keeps the current value. With the initial 4000 and 10000, a call with (12000, 0) gives a
    // period of 12000 and leaves the limit at 10000, which the final check then raises to 24000.
    if (keepAliveMs)
        m_KeepAliveMs = keepAliveMs;
    if (silenceMs)
        m_SilenceMs = silenceMs;
    // A limit within the period would drop a peer before it was asked.
    if (m_SilenceMs <= m_KeepAliveMs)
        m_SilenceMs = 2 * m_KeepAliveMs;
}

bool CCourierManager::RegisterPrototype(tuint32 deviceType, const CCmdProcObject* prototype)
{
    if (!prototype)
        return false;
    CCmdProcObject* copy = prototype->Clone();
    if (!copy)
        return false;
    std::lock_guard<std::mutex> guard(m_ProtoLock);
    // A new pair yields a null slot, and deleting null does nothing, so first registration and
    // replacement share this path.
    CCmdProcObject*& slot = m_Prototypes[std::make_pair(deviceType, copy->GetCommandID())];
    delete slot;
    slot = copy;
    return true;
}

CCmdProcObject* CCourierManager::CloneProcessor(tuint32 deviceType, tuint32 command)
{
    std::lock_guard<std::mutex> guard(m_ProtoLock);
    auto it = m_Prototypes.find(std::make_pair(deviceType, command));
    // Cloned under the lock, since RegisterPrototype could otherwise delete the prototype in the
    // middle of the call. The clone belongs to the caller.
    return it == m_Prototypes.end() ? nullptr : it->second->Clone();
}

bool CCourierManager::AddNode(const NET_NODE_INFO& info, const unsigned int* channelIDs,
                              int count, CNetNode** node)
{
    if (!node)
        return false;
    *node = nullptr;
    CNetNode* stale = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_RegistryLock);
        auto it = m_Nodes.find(info.dwNodeID);
        if (it != m_Nodes.end()) {
            // Checked before the socket is detached, so a login refused here leaves the socket as
            // it was.
            if (it->second->IsConnected())
                return false;
            stale = it->second;
            m_Nodes.erase(it);
        }
    }
    // Having erased the entry, this thread owns the registry's reference. The old reader's
    // OnNodeLost will no longer find its node registered and drops nothing.
    if (stale)
        stale->DecReference(COURIER_DEFINE::REF_KEY_REGISTRY);

    int fd = CONDUIT_DetachSocket(static_cast<int>(info.dwSocket));
    if (fd < 0)
        return false;
    // References: the registry's, the caller's and the reader thread's.
    CNetNode* created = new CNetNode(*this, info, fd, channelIDs, count);
    {
        std::lock_guard<std::mutex> guard(m_RegistryLock);
        if (m_Nodes.find(info.dwNodeID) != m_Nodes.end()) {
            // Another login registered the id meanwhile: keep that one.
            delete created;
            return false;
        }
        m_Nodes[info.dwNodeID] = created;
        // Raised together with the insertion and before the reader starts: Stop then waits for
        // each node it can see, and a reader that ends at once cannot take the count below 0.
        ++m_iReaders;
    }
    // The caller's reference keeps the node valid even if the connection ends right after the
    // start.
    created->StartReader();
    *node = created;
    return true;
}

void CCourierManager::DeleteNode(CNetNode* node)
{
    if (!node)
        return;
    node->Close();
    // False when OnNodeLost got there first; dropping the reference again would release one that
    // somebody else holds.
    if (Unregister(node))
        node->DecReference(COURIER_DEFINE::REF_KEY_REGISTRY);
}

bool CCourierManager::Unregister(CNetNode* node)
{
    std::lock_guard<std::mutex> guard(m_RegistryLock);
    auto it = m_Nodes.find(node->GetNodeID());
    // The pointer is compared as well as the id, because a newer login may have taken over the id
    // and its node must stay registered.
    if (it == m_Nodes.end() || it->second != node)
        return false;
    m_Nodes.erase(it);
    return true;
}

bool CCourierManager::HasLiveNode(tuint32 nodeID)
{
    std::lock_guard<std::mutex> guard(m_RegistryLock);
    auto it = m_Nodes.find(nodeID);
    return it != m_Nodes.end() && it->second->IsConnected();
}

void CCourierManager::CollectNodes(bool all, tuint32 nodeID, std::vector<CNetNode*>& out)
{
    std::lock_guard<std::mutex> guard(m_RegistryLock);
    for (auto& entry : m_Nodes) {
        if ((all || entry.first == nodeID) && entry.second->IsConnected()) {
            // Taken under the lock, before another thread can erase the entry and drop what may be
            // the last reference. The caller gives each back with REF_KEY_ITERATOR.
            entry.second->AddReference(COURIER_DEFINE::REF_KEY_ITERATOR);
            out.push_back(entry.second);
        }
    }
}

int CCourierManager::GetConnectState(tuint32 nodeID)
{
    std::lock_guard<std::mutex> guard(m_RegistryLock);
    for (auto& entry : m_Nodes) {
        CNetNode* node = entry.second;
        if (!node->IsLoggedIn())
            continue;
        if (entry.first == nodeID)
            return 1;
        // A channel counts as connected through its device: if logged-in node 3 lists channel 7,
        // asking for 7 returns 1 although the registry has no entry 7.
        const std::vector<tuint32>& channels = node->GetChannelIDs();
        if (std::find(channels.begin(), channels.end(), nodeID) != channels.end())
            return 1;
    }
    return 0;
}

void CCourierManager::OnNodeLost(CNetNode* node)
{
    if (Unregister(node))
        node->DecReference(COURIER_DEFINE::REF_KEY_REGISTRY);
}

void CCourierManager::OnReaderExit()
{
    // Counting under the lock keeps Stop from missing the change between testing the count and
    // going to sleep.
    std::lock_guard<std::mutex> guard(m_RegistryLock);
    --m_iReaders;
    m_ReadersDone.notify_all();
}

void CCourierManager::AddConnectObserver(CConnectStateObserver* observer)
{
    if (!observer)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_ConnectObserverLock);
    // Removing first means an observer added twice still gets one notice per change.
    m_ConnectObservers.remove(observer);
    m_ConnectObservers.push_back(observer);
}

void CCourierManager::DelConnectObserver(CConnectStateObserver* observer)
{
    // Waits while another thread is sending notices, so that thread is no longer inside the
    // observer when this returns.
    std::lock_guard<std::recursive_mutex> guard(m_ConnectObserverLock);
    m_ConnectObservers.remove(observer);
}

void CCourierManager::NotifyConnectState(tuint32 nodeType, tuint32 nodeID, signed char state)
{
    std::lock_guard<std::recursive_mutex> guard(m_ConnectObserverLock);
    for (auto it = m_ConnectObservers.begin(); it != m_ConnectObservers.end();) {
        // The iterator moves on before the call, so an observer can remove itself from within
        // UpdateState; the recursive lock lets the same thread in again.
        CConnectStateObserver* observer = *it++;
        observer->UpdateState(1, nodeType, nodeID, state);
    }
}

void CCourierManager::AddAlarmObserver(CAlarmStateObserver* observer)
{
    if (!observer)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_AlarmObserverLock);
    m_AlarmObservers.remove(observer);
    m_AlarmObservers.push_back(observer);
}

void CCourierManager::DelAlarmObserver(CAlarmStateObserver* observer)
{
    std::lock_guard<std::recursive_mutex> guard(m_AlarmObserverLock);
    m_AlarmObservers.remove(observer);
}

void CCourierManager::NotifyAlarmState(tuint32 value, const ALARM_INDEX& index, signed char on)
{
    std::lock_guard<std::recursive_mutex> guard(m_AlarmObserverLock);
    for (auto it = m_AlarmObservers.begin(); it != m_AlarmObservers.end();) {
        CAlarmStateObserver* observer = *it++;
        observer->UpdateState(1, value, index, on);
    }
}
