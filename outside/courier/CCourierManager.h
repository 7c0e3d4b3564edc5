// The transport's process-wide state: the client's identity, the processor prototypes, the
// node registry and the observer lists. Lock order: registry lock, then a node's lock; the
// observer locks are taken with neither held.
#pragma once

#include "CourierDefine.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <vector>

class CAlarmStateObserver;
class CCmdProcObject;
class CConnectStateObserver;
class CNetNode;

class CCourierManager
{
public:
    static CCourierManager& Instance();

    void Initial(tuint32 appNodeType);
    void Start();
    void Stop();
    void Quit();

    tuint32 GetAppNodeType() const { return m_dwAppNodeType; }
    tuint32 GetAppNodeID() const { return m_dwAppNodeID; }
    void SetAppNodeID(tuint32 id) { m_dwAppNodeID = id; }
    std::chrono::milliseconds GetWaitLimit() const;
    void SetWaitLimit(unsigned int ms);
    // Both read together, so that a reader never sees a limit below its period.
    void GetSilenceLimits(std::chrono::milliseconds& keepAlive,
                          std::chrono::milliseconds& silence) const;
    void SetSilenceLimits(unsigned int keepAliveMs, unsigned int silenceMs);

    bool RegisterPrototype(tuint32 deviceType, const CCmdProcObject* prototype);
    // A new clone of the prototype for the pair, or null.
    CCmdProcObject* CloneProcessor(tuint32 deviceType, tuint32 command);

    bool AddNode(const NET_NODE_INFO& info, const unsigned int* channelIDs, int count,
                 CNetNode** node);
    void DeleteNode(CNetNode* node);
    bool HasLiveNode(tuint32 nodeID);
    // Appends the live nodes of the id (all when all is set) with an iterator reference each.
    void CollectNodes(bool all, tuint32 nodeID, std::vector<CNetNode*>& out);
    int GetConnectState(tuint32 nodeID);

    // Called by a node's reader thread when its connection has ended.
    void OnNodeLost(CNetNode* node);
    void OnReaderExit();

    void AddConnectObserver(CConnectStateObserver* observer);
    void DelConnectObserver(CConnectStateObserver* observer);
    void NotifyConnectState(tuint32 nodeType, tuint32 nodeID, signed char state);
    void AddAlarmObserver(CAlarmStateObserver* observer);
    void DelAlarmObserver(CAlarmStateObserver* observer);
    void NotifyAlarmState(tuint32 value, const ALARM_INDEX& index, signed char on);

private:
    CCourierManager();
    // Removes the node from the registry when it is the registered one; true if it was.
    bool Unregister(CNetNode* node);

    std::atomic<tuint32> m_dwAppNodeType;
    std::atomic<tuint32> m_dwAppNodeID;
    std::atomic<long long> m_WaitLimitMs;
    mutable std::mutex m_SilenceLock;
    long long m_KeepAliveMs;
    long long m_SilenceMs;

    std::mutex m_ProtoLock;
    std::map<std::pair<tuint32, tuint32>, CCmdProcObject*> m_Prototypes;

    std::mutex m_RegistryLock;
    std::condition_variable m_ReadersDone;
    std::map<tuint32, CNetNode*> m_Nodes;
    int m_iReaders;

    std::recursive_mutex m_ConnectObserverLock;
    std::list<CConnectStateObserver*> m_ConnectObservers;
    std::recursive_mutex m_AlarmObserverLock;
    std::list<CAlarmStateObserver*> m_AlarmObservers;
};
