// The node manager: the node maps (one per kind, keyed by node id, one reference per node), the
// link lists as received (transfer tree, area tree, channel-to-storage), the id map and the
// lock that guards them all. The tree changes only through Update; every change is announced
// to the CUpdateOperator observers on the updating thread with the lock held.
//
// Lock order: manager lock, then observer-list lock, then node locks (parent before child).
#pragma once

#include "CCfgObervable.h"
#include "CConfigPack.h"
#include "CLocalNode.h"
#include "NodeConfigStruct.h"
#include "Observer.h"

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>

class CDevNode;

class CDeviceManager : public CSyncObserver<CConfigPack*>, public CCfgObervable
{
public:
    typedef std::map<tuint32, CLocalNode*> NodeMap;
    typedef CONFIGPACK_STRUCT::_ncfg_disptch_device_info LinkInfo;
    typedef CONFIGPACK_STRUCT::_ncfg_channel_storage_info ChannelStorageInfo;

    // Every live node of the process and its lock: checked at quit for nodes never released.
    static std::set<CLocalNode*> m_LocalNodeResource;
    static CLock m_LocalNodeRecLock;

    CDeviceManager();
    ~CDeviceManager() override;

    // The process-wide manager, made by the first call from any thread. The device SDK's
    // threads walk the tree from its start, possibly while the program makes its own first
    // call: both must reach the same manager.
    static CDeviceManager* Instance();
    // Deletes the manager; the next Instance() makes a new, empty one.
    static void ReleaseInstance();

    // Applies a pack block by block (from is not used).
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>* from) override;
    // Takes the manager lock, then registers (see CCfgObervable::AddObserver).
    void AddObserver(CUpdateOperator* observer) override;

    int Initial(CTypeCheck::_ulmo_node_type_def_ ownNodeType);
    void Quit();
    // Empties the tree without telling anybody.
    void ClearNodeInfo();

    // Callers hold the lock; no reference added.
    CLocalNode* FindNodeInMap(tuint32 nodeID) const;
    // One reference added for the caller; unknown: null and last error 0x2000000B.
    CLocalNode* GetNode(tuint32 nodeID) const;
    // Calls visit with the node (or null) under the manager lock, so an update or clear running
    // on another thread is seen either whole or not at all.
    void VisitNode(tuint32 nodeID, const std::function<void(CLocalNode*)>& visit) const;
    tuint32 GetRootNodeID() const;
    tuint32 GetTarnNodeID() const;
    tuint32 GetADUID() const;
    tuint32 GetEMapID() const;
    tuint32 GetChannelID(tuint32 deviceID, unsigned char channelIndex) const;
    static bool IsNodeCfgID(unsigned int itemID);
    bool SetServiceIPPort(tuint32 nodeID, const char** addressList, const char** addressList2,
                          int count, tuint16 port, CConfigPack* pack);
    bool SetPartitionState(tuint32 nodeID, std::list<_net_partition_info>& partitions);

    void NotifyNodeObserver(CONFIGPACK_STRUCT::OPERATOR_TYPE operation, const CLocalNode* oldNode,
                            const CLocalNode* newNode);
    static unsigned int NodeTypeToItemID(unsigned int nodeType);

    // Listings (each holds the lock for its own run; returns the records written).
    int GetAllDeviceInfo(CConfigPack& pack) const;
    int GetAllChannelInfo(CConfigPack& pack) const;
    int GetAllSensorInfo(CConfigPack& pack) const;
    int GetAllStorageInfo(CConfigPack& pack) const;
    int GetAllTransferInfo(CConfigPack& pack) const;
    int GetAllOtherServerInfo(CConfigPack& pack) const;
    int GetAllAreaInfo(CConfigPack& pack) const;
    int GetAllIDMapInfo(CConfigPack& pack) const;
    int GetAllTransferTreeInfo(CConfigPack& pack) const;
    int GetAllAreaTreeInfo(CConfigPack& pack) const;
    int GetAllChannelStorageInfo(CConfigPack& pack) const;
    int GetAllChannelStreamInfo(CConfigPack& pack) const;
    int GetAllPartitionInfo(CConfigPack& pack) const;
    int GetAllPartitionGroupInfo(CConfigPack& pack) const;
    int GetAllRecScheduleInfo(CConfigPack& pack) const;
    int GetAllMotionScheduleInfo(CConfigPack& pack) const;
    int GetAllSensorScheduleInfo(CConfigPack& pack) const;
    // Writes one listing of the table above; false (nothing written) for an unlisted item id.
    bool GetItemInfo(unsigned int itemID, CConfigPack& pack) const;
    bool GetConfigPackByID(const unsigned int* itemIDs, int count, CConfigPack& pack) const;
    bool GetNodeInfo(tuint32 nodeID, CConfigPack* pack,
                     CONFIGPACK_STRUCT::OPERATOR_TYPE operation) const;
    static void AddNodeToPack(const CLocalNode* node, CConfigPack* pack, unsigned short operation);
    bool GetNodeCfgInfo(unsigned short itemID, CConfigPack& pack, tuint32 nodeID) const;
    int GetChannelStorageInfo(const unsigned int& channelID,
                              std::list<ChannelStorageInfo>& out) const;
    int GetChannelStorageInfoForOneStorageID(unsigned short itemID, CConfigPack& pack,
                                             tuint32 storageID) const;

    // Snapshots for the node iterators (one reference per collected node).
    void CollectByType(tuint32 nodeType, std::list<CLocalNode*>& out) const;
    void CollectAll(std::list<CLocalNode*>& out) const;
    void CollectUnusedChannels(std::list<CLocalNode*>& out) const;
    void CollectDisabledSensors(std::list<CLocalNode*>& out) const;
    // The whole tree when hasRoot is false; sensor trees take alarm inputs instead of channels.
    void CollectAreaTree(bool hasRoot, tuint32 rootID, bool sensorTree, bool postOrder,
                         std::list<CLocalNode*>& out) const;

private:
    template <typename T>
    int GetAllNodeMapItem(const NodeMap& nodes, CONFIGPACK_DATA_ITEM_ID::data_item_id itemID,
                          CConfigPack& pack) const;

    // Node records (513 to 517, 524, 526).
    void UpdateDevice(CExplainBlock& block);
    void UpdateChannel(CExplainBlock& block);
    void UpdateSensor(CExplainBlock& block);
    void UpdateStorage(CExplainBlock& block);
    void UpdateTransfer(CExplainBlock& block);
    void UpdateOtherServer(CExplainBlock& block);
    void UpdateArea(CExplainBlock& block);
    // Links, streams and the id map (518, 521, 522, 525, 527).
    void UpdateChannelStream(CExplainBlock& block);
    void UpdateIDMap(CExplainBlock& block);
    void UpdateTransferTree(CExplainBlock& block);
    void UpdateChannelStorageInfo(CExplainBlock& block);
    void UpdateAreaTree(CExplainBlock& block);
    // Partitions, partition groups and schedules (769 to 771, 1537, 1538).
    void UpdatePartitionState(CExplainBlock& block);
    void UpdateMSUPartitionGroup(CExplainBlock& block);
    void UpdateRecordSchedule(CExplainBlock& block);
    void UpdateMotionSchedule(CExplainBlock& block);
    void UpdateSensorSchedule(CExplainBlock& block);

    // Per record: add creates the node (linked runs before the announcement), delete announces
    // it, runs what unlinking returned, then erases it, modify announces a detached copy of
    // the old state with the changed node.
    template <typename Record, typename Node, typename Linked, typename Unlinking>
    void UpdateNodeRecords(CExplainBlock& block, NodeMap& nodes, Linked linked,
                           Unlinking unlinking);
    template <typename Record, typename Node>
    void UpdateNodeRecords(CExplainBlock& block, NodeMap& nodes);
    template <typename Record, typename Node>
    void UpdateDeviceChildren(CExplainBlock& block, NodeMap& nodes);
    struct ScheduleKind;
    void UpdateSchedules(CExplainBlock& block, const ScheduleKind& kind);

    // One block of one record, destination 0.
    static void AddRecordBlock(CConfigPack& pack, tuint32 itemID, tuint16 operation,
                               const void* record, tuint32 size);

    CLocalNode* FindIn(const NodeMap& nodes, tuint32 nodeID) const;
    // The smallest id of the map whose node passes the test (any node without a test); 0.
    tuint32 FirstOfKind(const NodeMap& nodes, bool (CTypeCheck::*test)() const) const;
    CDevNode* FindDevice(tuint32 nodeID) const;
    // Would placing child under parent close a loop of areas?
    bool MakesAreaCycle(CLocalNode* parent, CLocalNode* child) const;
    CLocalNode* FindAreaTreeChild(tuint32 nodeID) const;
    bool FirstStorageOfChannel(tuint32 channelID, ChannelStorageInfo& out) const;

    void ClearDisptchTree();
    void ClearAreaTree();
    void ClearDevChTree();
    void ClearDevSensorTree();
    static void DeleteLocalNodeMap(NodeMap& nodes);

    std::list<LinkInfo> m_TransferTreeList;
    std::list<LinkInfo> m_AreaTreeList;
    std::list<ChannelStorageInfo> m_ChannelStorageList;
    NodeMap m_DevMap;
    NodeMap m_ChannelMap;
    NodeMap m_SensorMap;
    NodeMap m_StorageMap;
    NodeMap m_TransferMap;
    NodeMap m_OtherServerMap;
    NodeMap m_AreaMap;
    std::map<tuint32, CONFIGPACK_STRUCT::_ncfg_id_map_info> m_IDMap;
    mutable CLock m_Lock;
    tuint32 m_dwOwnNodeType;

    static std::atomic<CDeviceManager*> m_pInstance;
    static std::mutex m_InstanceLock; // serialises making and deleting the instance
};
