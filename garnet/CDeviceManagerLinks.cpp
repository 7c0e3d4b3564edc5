// Applying the blocks that connect nodes or attach data to them: transfer and area trees,
// channel-to-storage assignments, stream texts, the id map, partitions, partition groups and
// schedules. A record naming a node the tree does not hold is skipped on its own; the rest of
// its block still applies.
#include "CDeviceManager.h"

#include "CChannelNode.h"
#include "CDebugLog.h"
#include "CDevNode.h"
#include "CPartitionGroupInfo.h"
#include "CTransferServerNode.h"

#include <algorithm>
#include <cstring>

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace
{

// Erases at most one entry, the first that `same` accepts; the list stays as it is when nothing
// matches. Duplicates therefore go one per call: with the same link stored twice, one delete
// record leaves one copy behind.
template <typename Record>
void RemoveFirst(std::list<Record>& list, const Record& record, bool (*same)(const Record&, const Record&))
{
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Record& entry) { return same(entry, record); });
    if (it != list.end())
        list.erase(it);
}

// Both ends must agree, because the parent is part of a link's identity. A delete for node 5 under
// parent 3 leaves an entry for node 5 under parent 9 in the list.
bool SameLink(const _ncfg_disptch_device_info& a, const _ncfg_disptch_device_info& b)
{
    return a.nodeID == b.nodeID && a.parentID == b.parentID;
}

// The partition id takes no part in the comparison: a delete for channel 4 on storage 7 matches
// the stored entry whatever partitionID either record carries.
bool SameAssignment(const _ncfg_channel_storage_info& a, const _ncfg_channel_storage_info& b)
{
    return a.channelID == b.channelID && a.storageID == b.storageID;
}

// Link records carry 64-bit ids while the node maps are keyed by 32 bits, so the upper half is
// dropped before a lookup: 0x100000005 becomes 5.
tuint32 Low32(tuint64 value)
{
    return static_cast<tuint32>(value);
}

// The node with that id in a snapshot of a parent's list, or null.
CLocalNode* FindListed(const std::list<CLocalNode*>& nodes, tuint32 nodeID)
{
    auto it = std::find_if(nodes.begin(), nodes.end(),
                           [&](const CLocalNode* node) { return node->GetNodeID() == nodeID; });
    return it == nodes.end() ? nullptr : *it;
}

// Gives back the references that came with a node listing. Nodes picked from the listing must not
// be used after this call unless something else still holds them.
void ReleaseAll(const std::list<CLocalNode*>& nodes)
{
    for (CLocalNode* node : nodes)
        node->Release();
}

} // namespace

// What sets one kind of schedule apart from another: the item id for the pack, the node's setter
// and remover, and the three announcements. UpdateSchedules runs the same loop for each kind
// through these pointers. The instances are filled by position, so the order of the fields must
// match the initialisers further down.
struct CDeviceManager::ScheduleKind
{
    tuint32 itemID;
    // Called on the node with the record's scheduleID, for both add and modify; the returned bool
    // is not looked at.
    bool (CLocalNode::*set)(tuint32);
    bool (CLocalNode::*del)();
    void (CCfgObervable::*added)(const CLocalNode*, CConfigPack&);
    // Takes the old state first and the live node second.
    void (CCfgObervable::*changed)(const CLocalNode*, const CLocalNode*, CConfigPack&);
    void (CCfgObervable::*deleted)(const CLocalNode*, CConfigPack&);
};

// Keeps three things in step for each link: the server's device list, the device's pointer back to
// its server, and m_TransferTreeList. Operations other than add and delete are dropped before any
// record is read.
void CDeviceManager::UpdateTransferTree(CExplainBlock& block)
{
    const tuint16 operation = block.GetItemHead().operatorType;
    if (operation != OPERATOR_ADD && operation != OPERATOR_DELETE)
        return;
    while (const LinkInfo* link = block.GetNext<LinkInfo>()) {
        // Null when the parent id is 0 or names no known server; both branches below have to cope
        // with that.
        auto* server = static_cast<CTransferServerNode*>(FindIn(m_TransferMap, Low32(link->parentID)));
        CConfigPack pack;
        // A fresh pack per record, so each announcement carries just the link it is about.
        AddRecordBlock(pack, NCFG_ITEM_DISPATCH_TREE, operation, link, sizeof(*link));
        if (operation == OPERATOR_ADD) {
            CDevNode* device = FindDevice(Low32(link->nodeID));
            if (device == nullptr)
                continue;
            // Without a known server the link is still listed and announced, with a null parent;
            // only the two-sided connection between the nodes is left out.
            if (server != nullptr) {
                server->AddDevNode(device);
                device->InsertMDUNode(server);
            }
            m_TransferTreeList.push_back(*link);
            AddTransferTree(server, device, pack);
            continue;
        }
        CDevNode* device = FindDevice(Low32(link->nodeID));
        // The child end of a deleted link may be a device or another transfer server. Devices are
        // tried first, and `device` stays null for a server, which the unlinking below relies on.
        CLocalNode* child = device ? device : FindIn(m_TransferMap, Low32(link->nodeID));
        if (child != nullptr) {
            if (link->parentID == 0 || server == nullptr) {
                DeleteTransferTree(nullptr, child, pack);
            } else {
                // Announced before the two sides are disconnected, so observers still find the
                // device attached to its server during the call.
                DeleteTransferTree(server, child, pack);
                // A server under a server has no device side to undo.
                if (device != nullptr) {
                    device->RemoveMDUNode();
                    server->DelDevNode(device);
                }
            }
        } else if (server != nullptr) {
            // The device left the tree before its link: the server lets it go unannounced.
            std::list<CLocalNode*> listed;
            // FindDevice can no longer find the device, but the server's own list still holds it.
            // The references taken by this listing keep the node alive while both sides are
            // undone, so they are released last.
            server->GetAllDevNode(listed);
            if (auto* gone = static_cast<CDevNode*>(FindListed(listed, Low32(link->nodeID)))) {
                gone->RemoveMDUNode();
                server->DelDevNode(gone);
            }
            ReleaseAll(listed);
        }
        // Runs whether or not the nodes were found, so a link whose ends have both left the tree
        // still disappears from the list.
        RemoveFirst(m_TransferTreeList, *link, &SameLink);
    }
}

// Handles add, delete and modify; in each case the parent's child list, the child's parent and
// m_AreaTreeList change together. A record with another operation passes through the loop without
// effect.
void CDeviceManager::UpdateAreaTree(CExplainBlock& block)
{
    const tuint16 operation = block.GetItemHead().operatorType;
    while (const LinkInfo* link = block.GetNext<LinkInfo>()) {
        CLocalNode* child = FindAreaTreeChild(Low32(link->nodeID));
        CLocalNode* parent = FindIn(m_AreaMap, Low32(link->parentID));
        CConfigPack pack;
        AddRecordBlock(pack, NCFG_ITEM_AREA_TREE, operation, link, sizeof(*link));
        if (operation == OPERATOR_ADD) {
            if (child == nullptr)
                continue;
            if (parent != nullptr) {
                // Checked before either side is touched, so a refused link leaves no trace.
                // Example: area 2 already lies under area 1; a record placing 1 under 2 would make
                // each the ancestor of the other and is skipped.
                if (MakesAreaCycle(parent, child)) {
                    DEBUG_ABNORMAL("area link would close a loop: refused\n");
                    continue;
                }
                parent->InsertAreaChildNode(child);
                child->InsertAreaParentNode(parent);
            }
            m_AreaTreeList.push_back(*link);
            AddAreaTree(parent, child, pack);
        } else if (operation == OPERATOR_DELETE) {
            // The stored link is looked up first: a delete for a link that was never listed is
            // ignored entirely, with no announcement and no unlinking. The iterator is kept for
            // the erase at the end of the branch.
            auto entry = std::find_if(m_AreaTreeList.begin(), m_AreaTreeList.end(),
                                      [&](const LinkInfo& e) { return SameLink(e, *link); });
            if (entry == m_AreaTreeList.end())
                continue;
            if (child != nullptr) {
                // A link without a known parent was never connected on the node side, so there is
                // only the announcement to make.
                if (link->parentID == 0 || parent == nullptr) {
                    DeleteAreaTree(nullptr, child, pack);
                } else {
                    // Observers are told while parent and child are still connected; the links are
                    // undone afterwards.
                    DeleteAreaTree(parent, child, pack);
                    child->DeleteAreaParentNode(parent);
                    parent->DeleteAreaChildNode(child);
                }
            } else if (parent != nullptr) {
                // The child left the tree before its link: the area lets it go unannounced.
                std::list<CLocalNode*> listed;
                // The listing's references keep the departed child valid until both sides have let
                // go of each other, hence the release after the block.
                parent->GetAllChildNode(listed);
                if (CLocalNode* gone = FindListed(listed, Low32(link->nodeID))) {
                    gone->DeleteAreaParentNode(parent);
                    parent->DeleteAreaChildNode(gone);
                }
                ReleaseAll(listed);
            }
            m_AreaTreeList.erase(entry);
        } else if (operation == OPERATOR_MODIFY) {
            // Matched by node id alone, because the record carries the new parent and the entry
            // still holds the old one.
            auto entry = std::find_if(m_AreaTreeList.begin(), m_AreaTreeList.end(),
                                      [&](const LinkInfo& e) { return e.nodeID == link->nodeID; });
            if (entry == m_AreaTreeList.end() || child == nullptr)
                continue;
            // Tested before the old link is cut, so a refused move leaves the child where it was.
            if (parent != nullptr && MakesAreaCycle(parent, child)) {
                DEBUG_ABNORMAL("area link would close a loop: refused\n");
                continue;
            }
            // The old parent must be read from the entry before the next line overwrites it.
            // Example: entry {node 5, parent 3} and record {node 5, parent 9}: oldParent is area
            // 3, the entry becomes {5, 9}, and the announcement names 3, 9 and 5.
            CLocalNode* oldParent = FindIn(m_AreaMap, Low32(entry->parentID));
            entry->parentID = link->parentID;
            if (oldParent != nullptr) {
                child->DeleteAreaParentNode(oldParent);
                oldParent->DeleteAreaChildNode(child);
            }
            // An unknown new parent, or id 0, leaves the child detached; the move is then
            // announced with a null new parent.
            if (parent != nullptr) {
                parent->InsertAreaChildNode(child);
                child->InsertAreaParentNode(parent);
            }
            ModifyAreaTree(oldParent, parent, child, pack);
        }
    }
}

// An assignment is held in three places: on the channel (storage and group id), on the storage
// server (channel and group id) and in m_ChannelStorageList. Add fills all three before
// announcing; delete announces first and then clears each one it can reach.
void CDeviceManager::UpdateChannelStorageInfo(CExplainBlock& block)
{
    const tuint16 operation = block.GetItemHead().operatorType;
    if (operation != OPERATOR_ADD && operation != OPERATOR_DELETE)
        return;
    while (const ChannelStorageInfo* link = block.GetNext<ChannelStorageInfo>()) {
        const tuint32 storageID = Low32(link->storageID);
        const tuint32 groupID = Low32(link->partitionID);
        CLocalNode* channel = FindIn(m_ChannelMap, Low32(link->channelID));
        CLocalNode* storage = FindIn(m_StorageMap, storageID);
        if (operation == OPERATOR_ADD) {
            // An add needs both ends, so no side ever records an assignment that the other lacks.
            if (channel == nullptr || storage == nullptr)
                continue;
            channel->InsertStorageForChannel(storageID, groupID);
            storage->InsertChannelForStorage(channel, groupID);
            m_ChannelStorageList.push_back(*link);
            CConfigPack pack;
            AddRecordBlock(pack, NCFG_ITEM_CHANNEL_STORAGE_INFO, operation, link, sizeof(*link));
            StorageAddChannel(storage, channel, pack);
            continue;
        }
        // Announced only when both nodes are known, since the observers are given both, and before
        // the assignment is removed from either. The clean-up below goes on without the
        // announcement.
        if (channel != nullptr && storage != nullptr) {
            CConfigPack pack;
            AddRecordBlock(pack, NCFG_ITEM_CHANNEL_STORAGE_INFO, operation, link, sizeof(*link));
            StorageRemoveChannel(storage, channel, pack);
        }
        if (channel != nullptr)
            channel->DeleteStorageForChannel(storageID);
        if (storage != nullptr) {
            // The channel may have left the tree already while the server still records it.
            std::list<CLocalNode*> recorded;
            // The server's own record is searched rather than using `channel`, which is null once
            // the channel has left m_ChannelMap.
            storage->GetAllChannelForStorage(recorded);
            if (CLocalNode* node = FindListed(recorded, Low32(link->channelID)))
                storage->DeleteChannelForStorage(node, groupID);
            ReleaseAll(recorded);
        }
        RemoveFirst(m_ChannelStorageList, *link, &SameAssignment);
    }
}

// Stream texts belong to channels or to devices, and the record's channelID may name either kind.
void CDeviceManager::UpdateChannelStream(CExplainBlock& block)
{
    const tuint16 operation = block.GetItemHead().operatorType;
    if (operation != OPERATOR_ADD && operation != OPERATOR_DELETE && operation != OPERATOR_MODIFY)
        return;
    // One pack serves the whole block: the n-th call sees the first n records.
    CConfigPack pack;
    while (const _ncfg_ch_stream_info* record = block.GetNext<_ncfg_ch_stream_info>()) {
        // Added before the node is looked up, so a record naming an unknown node still takes its
        // place in the pack. With records for an unknown node and then for channel 8, the call for
        // channel 8 sees both.
        AddRecordBlock(pack, NCFG_ITEM_CH_STREAM_INFO, operation, record, sizeof(*record));
        const tuint32 nodeID = Low32(record->channelID);
        auto* channel = static_cast<CChannelNode*>(FindIn(m_ChannelMap, nodeID));
        // A channel wins if both maps hold the id; the device is looked up only when no channel
        // was found.
        CDevNode* device = channel ? nullptr : FindDevice(nodeID);
        CLocalNode* node = channel ? static_cast<CLocalNode*>(channel) : device;
        if (node == nullptr)
            continue;
        // The field need not be terminated by its writer.
        char text[NCFG_STREAM_INFO_LEN + 1];
        // Copies the full field and terminates it in the extra byte, so a text that fills all
        // NCFG_STREAM_INFO_LEN bytes keeps its last character.
        std::memcpy(text, record->streamInfo, NCFG_STREAM_INFO_LEN);
        text[NCFG_STREAM_INFO_LEN] = '\0';
        if (operation == OPERATOR_DELETE) {
            DeleteStreamInfoItem(node, pack);
            continue;
        }
        if (channel != nullptr)
            channel->SetChStreamInfo(text);
        else
            device->SetChStreamInfo(text);
        if (operation == OPERATOR_ADD) {
            AddStreamInfoItem(node, pack);
        } else {
            CLocalNode* copy = node->CreateSameNode();
            ModifyStreamInfoItem(copy, node, pack);
            copy->Release();
        }
    }
}

// The map is keyed by the low 32 bits of the virtual id.
void CDeviceManager::UpdateIDMap(CExplainBlock& block)
{
    const tuint16 operation = block.GetItemHead().operatorType;
    while (const _ncfg_id_map_info* record = block.GetNext<_ncfg_id_map_info>()) {
        const tuint32 key = Low32(record->virtualID);
        // insert does not overwrite: if the key is already present, the earlier record stays.
        if (operation == OPERATOR_ADD)
            m_IDMap.insert(std::make_pair(key, *record));
        else if (operation == OPERATOR_DELETE)
            m_IDMap.erase(key);
    }
}

// Sorts the block's records by storage server first, so that each server gets its partitions in a
// single SetPartitionState call. Records for servers 7, 9, 7 lead to two calls: server 7 with two
// partitions, server 9 with one.
void CDeviceManager::UpdatePartitionState(CExplainBlock& block)
{
    const tuint16 operation = block.GetItemHead().operatorType;
    if (operation != OPERATOR_ADD && operation != OPERATOR_DELETE && operation != OPERATOR_MODIFY)
        return;
    std::map<tuint32, std::list<_net_partition_info>> byServer;
    while (const _net_partition_info* record = block.GetNext<_net_partition_info>())
        byServer[record->storageID].push_back(*record);
    for (auto& entry : byServer) {
        CLocalNode* server = FindIn(m_StorageMap, entry.first);
        if (server == nullptr)
            continue;
        // For a delete the records only serve to name the servers; each is handed an empty list.
        if (operation == OPERATOR_DELETE)
            entry.second.clear();
        server->SetPartitionState(entry.second);
    }
}

// Partition groups are stored per server as a whole list, so each operation reads the server's
// groups, edits the copy and writes it back. The id set makes each server come up once, however
// many records name it.
void CDeviceManager::UpdateMSUPartitionGroup(CExplainBlock& block)
{
    const tuint16 operation = block.GetItemHead().operatorType;
    std::list<_partition_group> records;
    while (const _partition_group* record = block.GetNext<_partition_group>())
        records.push_back(*record);
    // Splits the block by server: it yields the ids of the servers named and, for one id, the
    // records belonging to it.
    const CPartitionGroupInfo given(records);
    std::set<tuint32> servers;
    given.GetStorageSvrList(servers);

    if (operation == OPERATOR_ADD) {
        for (tuint32 serverID : servers) {
            CLocalNode* server = FindNodeInMap(serverID);
            if (server == nullptr)
                continue;
            std::list<_partition_group> groups;
            server->GetPartitionGroup(groups);
            given.GetPartitionGroupList(serverID, groups);
            server->SetPartitionGroup(groups);
            CConfigPack pack;
            pack.AddListItemInfo(records, NCFG_ITEM_PARTITION_GROUP, OPERATOR_ADD, 0);
            StorageAddPartitionGroup(server, pack);
        }
    } else if (operation == OPERATOR_DELETE) {
        // Each record leaves its own server.
        for (tuint32 serverID : servers) {
            CLocalNode* server = FindNodeInMap(serverID);
            if (server == nullptr)
                continue;
            std::list<_partition_group> removed;
            given.GetPartitionGroupList(serverID, removed);
            std::list<_partition_group> groups;
            server->GetPartitionGroup(groups);
            // Groups are matched by partitionGUID alone, so the other fields of a delete record
            // need not agree with the stored group. A record that matches nothing is passed over.
            for (const _partition_group& gone : removed) {
                auto it = std::find_if(groups.begin(), groups.end(), [&](const _partition_group& g) {
                    return g.partitionGUID == gone.partitionGUID;
                });
                if (it != groups.end())
                    groups.erase(it);
            }
            server->SetPartitionGroup(groups);
            CConfigPack pack;
            // Holds just the records given for this server, not the whole block.
            pack.AddListItemInfo(removed, NCFG_ITEM_PARTITION_GROUP, OPERATOR_DELETE, 0);
            StorageDeletePartitionGroup(server, pack);
        }
    } else if (operation == OPERATOR_MODIFY) {
        for (tuint32 serverID : servers) {
            CLocalNode* server = FindNodeInMap(serverID);
            if (server == nullptr)
                continue;
            std::list<_partition_group> changed;
            given.GetPartitionGroupList(serverID, changed);
            std::list<_partition_group> groups;
            server->GetPartitionGroup(groups);
            // Modify works on the server's current groups loaded into this helper, and the full
            // result is written back.
            CPartitionGroupInfo current(groups);
            current.Modify(changed);
            server->SetPartitionGroup(current.GetGroups());
        }
    }
}

// The shared loop behind the three schedule updates. The node itself is changed before the
// announcement in all three operations, so observers see the new state on the live node.
void CDeviceManager::UpdateSchedules(CExplainBlock& block, const ScheduleKind& kind)
{
    const tuint16 operation = block.GetItemHead().operatorType;
    if (operation != OPERATOR_ADD && operation != OPERATOR_DELETE && operation != OPERATOR_MODIFY)
        return;
    while (const _node_schedule_info* record = block.GetNext<_node_schedule_info>()) {
        // Searches by id without fixing the kind of node, since the same loop serves channel and
        // sensor schedules.
        CLocalNode* node = FindNodeInMap(record->nodeID);
        if (node == nullptr)
            continue;
        CConfigPack pack;
        AddRecordBlock(pack, kind.itemID, operation, record, sizeof(*record));
        if (operation == OPERATOR_ADD) {
            (node->*kind.set)(record->scheduleID);
            (this->*kind.added)(node, pack);
        } else if (operation == OPERATOR_MODIFY) {
            // The copy must be taken before the setter runs, as it is the only record of the old
            // schedule. Changing schedule 2 to 5 announces a copy still holding 2 and the live
            // node holding 5.
            CLocalNode* copy = node->CreateSameNode();
            (node->*kind.set)(record->scheduleID);
            (this->*kind.changed)(copy, node, pack);
            // The copy belongs to this function and is released right after the announcement; an
            // observer that wants it longer needs its own reference.
            copy->Release();
        } else {
            (node->*kind.del)();
            (this->*kind.deleted)(node, pack);
        }
    }
}

void CDeviceManager::UpdateRecordSchedule(CExplainBlock& block)
{
    // Set up once and only read afterwards, so each later call passes the same table to the shared
    // loop.
    static const ScheduleKind RECORD = {
        NCFG_ITEM_RECORD_SCHEDULE,               &CLocalNode::SetRecordSchedule,
        &CLocalNode::DelRecordSchedule,             &CCfgObervable::AddChannelRecordSchedule,
        &CCfgObervable::ChangeChannelRecordSchedule, &CCfgObervable::DeleteChannelRecordSchedule};
    UpdateSchedules(block, RECORD);
}

void CDeviceManager::UpdateMotionSchedule(CExplainBlock& block)
{
    // Same field order as the record table; a setter swapped for one of another kind would have
    // the same type and still compile.
    static const ScheduleKind MOTION = {
        NCFG_ITEM_MOTION_SCHEDULE,               &CLocalNode::SetMotionSchedule,
        &CLocalNode::DelMotionSchedule,             &CCfgObervable::AddChannelMotionSchedule,
        &CCfgObervable::ChangeChannelMotionSchedule, &CCfgObervable::DeleteChannelMotionSchedule};
    UpdateSchedules(block, MOTION);
}

void CDeviceManager::UpdateSensorSchedule(CExplainBlock& block)
{
    // The sensor kind reports through the sensor announcements instead of the channel ones.
    static const ScheduleKind SENSOR = {
        NCFG_ITEM_SENSOR_SCHEDULE,        &CLocalNode::SetSensorSchedule,
        &CLocalNode::DelSensorSchedule,      &CCfgObervable::AddSensorSchedule,
        &CCfgObervable::ChangeSensorSchedule, &CCfgObervable::DeleteSensorSchedule};
    UpdateSchedules(block, SENSOR);
}
