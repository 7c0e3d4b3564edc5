// Writing what the manager holds back into packs, in forms the update reads again. Every block
// has destination 0; nodes are listed in ascending id, links in the order they were added.
#include "CDeviceManager.h"

#include "CMySingleLock.h"
#include "CSysHelper.h"
#include "Garnet.h"

#include <algorithm>
#include <cstring>

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace
{

// Adapter for records already held in a std::list. It returns the list's size so that callers can
// return it or add several results up. An empty list is still handed to AddListItemInfo and counts
// as 0.
template <typename T>
int AddList(CConfigPack& pack, const std::list<T>& records, data_item_id itemID)
{
    pack.AddListItemInfo(records, itemID, OPERATOR_ADD, 0);
    return static_cast<int>(records.size());
}

// Writes count records, each filled in order by fill, straight into add blocks of at most
// 65,535 records (the head's count is 16 bits): whole-tree listings skip a list per record.
template <typename T, typename Fill>
int WriteRecords(CConfigPack& pack, data_item_id itemID, size_t count, Fill fill)
{
    const size_t headLen = sizeof(NCFG_ITEM_HEAD);
    // Takes the largest block allowed until nothing is left: 70,000 records become one block of
    // 65,535 and one of 4,465. A count of 0 skips the loop, so no block is added and 0 is
    // returned.
    for (size_t left = count; left > 0;) {
        const size_t num = std::min<size_t>(left, CConfigPack::MAX_RECORDS_PER_BLOCK);
        NCFG_ITEM_HEAD head;
        // Head fields not assigned below, the destination among them, go out as 0 instead of
        // leftover stack contents.
        std::memset(&head, 0, headLen);
        head.itemID = itemID;
        head.num = static_cast<tuint16>(num);
        head.operatorType = OPERATOR_ADD;
        head.subLen = sizeof(T);
        // subLen is the size of one record, len that of the whole payload. Three records of 8
        // bytes give subLen 8, len 24 and a dataLen of headLen + 24.
        head.len = num * sizeof(T);
        CConfigPack::_data_block_info block;
        block.dataLen = static_cast<tint32>(headLen + head.len);
        block.pData = new char[block.dataLen];
        std::memcpy(block.pData, &head, headLen);
        char* at = block.pData + headLen;
        for (size_t i = 0; i < num; ++i, at += sizeof(T)) {
            // The record is built in a zeroed local and copied as bytes, because the position
            // after the head need not be aligned for T. Fields that fill leaves alone are
            // therefore 0, which the stream listing relies on for its string terminator.
            T record;
            std::memset(&record, 0, sizeof(T));
            fill(record);
            std::memcpy(at, &record, sizeof(T));
        }
        pack.AddBlockInfo(itemID, block);
        left -= num;
    }
    return static_cast<int>(count);
}

} // namespace

// Copies sizeof(T) bytes from what GetNodeInfo returns, so T must be the record type kept by the
// nodes of the given map. The compiler cannot check that pairing; every caller has to get it
// right. The caller must also hold m_Lock.
template <typename T>
int CDeviceManager::GetAllNodeMapItem(const NodeMap& nodes, data_item_id itemID,
                                      CConfigPack& pack) const
{
    // The iterator lives outside the lambda and moves on by one node per call. WriteRecords calls
    // fill exactly nodes.size() times, so it stops at end() as long as the map does not change
    // during the walk.
    auto it = nodes.begin();
    return WriteRecords<T>(pack, itemID, nodes.size(), [&](T& record) {
        std::memcpy(&record, (it++)->second->GetNodeInfo(), sizeof(T));
    });
}

// Returns the number of records written. Like the listings below, it takes the lock before reading
// its container and keeps it until the blocks are built, so that size and contents belong to the
// same state of the tree.
int CDeviceManager::GetAllDeviceInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    return GetAllNodeMapItem<_ncfg_device_info>(m_DevMap, NCFG_ITEM_DEVICE_INFO, pack);
}

int CDeviceManager::GetAllChannelInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    return GetAllNodeMapItem<_ncfg_device_ch_info>(m_ChannelMap, NCFG_ITEM_DEVICE_CH_INFO, pack);
}

int CDeviceManager::GetAllSensorInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    return GetAllNodeMapItem<_ncfg_device_sensor_info>(m_SensorMap, NCFG_ITEM_DEVICE_SENSOR_INFO,
                                                       pack);
}

int CDeviceManager::GetAllStorageInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    return GetAllNodeMapItem<_ncfg_storage_info>(m_StorageMap, NCFG_ITEM_STORAGE_INFO, pack);
}

int CDeviceManager::GetAllTransferInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    return GetAllNodeMapItem<_ncfg_transfer_info>(m_TransferMap, NCFG_ITEM_TRANSFER_INFO, pack);
}

int CDeviceManager::GetAllOtherServerInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    return GetAllNodeMapItem<_ncfg_other_server_info>(m_OtherServerMap,
                                                      NCFG_ITEM_OTHER_SERVER_INFO, pack);
}

int CDeviceManager::GetAllAreaInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    return GetAllNodeMapItem<_ncfg_area_info>(m_AreaMap, NCFG_ITEM_AREA_INFO, pack);
}

int CDeviceManager::GetAllIDMapInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    // Only the mapped values are sent, not the keys. They are copied into a list first because
    // AddList takes nothing else.
    std::list<_ncfg_id_map_info> records;
    for (const auto& entry : m_IDMap)
        records.push_back(entry.second);
    return AddList(pack, records, NCFG_ITEM_ID_MAP_INFO);
}

int CDeviceManager::GetAllTransferTreeInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    // The links are kept in record form already, so the list goes to the pack without a conversion
    // step.
    return AddList(pack, m_TransferTreeList, NCFG_ITEM_DISPATCH_TREE);
}

int CDeviceManager::GetAllAreaTreeInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    return AddList(pack, m_AreaTreeList, NCFG_ITEM_AREA_TREE);
}

int CDeviceManager::GetAllChannelStorageInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    return AddList(pack, m_ChannelStorageList, NCFG_ITEM_CHANNEL_STORAGE_INFO);
}

int CDeviceManager::GetAllChannelStreamInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    // Follows the same scheme as GetAllNodeMapItem, with one iterator step per record, but builds
    // each record from the map key and the node's text instead of copying the node's own record.
    auto it = m_ChannelMap.begin();
    return WriteRecords<_ncfg_ch_stream_info>(
        pack, NCFG_ITEM_CH_STREAM_INFO, m_ChannelMap.size(), [&](_ncfg_ch_stream_info& record) {
            // The id has to be read before the iterator is advanced in the statement that fetches
            // the text; the other way round, it would belong to the next channel.
            record.channelID = it->first;
            // Cut to the field with its terminator.
            const char* text = (it++)->second->GetChStreamInfo();
            // A channel without text is still listed, with an empty field, so the count returned
            // equals the number of channels. The copied bytes carry no terminator of their own;
            // the zeroed record supplies it.
            if (text != nullptr)
                std::memcpy(record.streamInfo, text, strnlen(text, NCFG_STREAM_INFO_LEN - 1));
        });
}

// Partitions belong to storage nodes, so the list is fetched and added node by node and no block
// mixes two servers. The result is the sum: servers with 2 and 3 partitions give 5.
int CDeviceManager::GetAllPartitionInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    int written = 0;
    for (const auto& entry : m_StorageMap) {
        std::list<_net_partition_info> partitions;
        entry.second->GetPartitionInfo(partitions);
        written += AddList(pack, partitions, NCFG_ITEM_NET_PARTITION_INFO);
    }
    return written;
}

int CDeviceManager::GetAllPartitionGroupInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    int written = 0;
    // Same walk as for partitions, with each storage node's groups added separately.
    for (const auto& entry : m_StorageMap) {
        std::list<_partition_group> groups;
        entry.second->GetPartitionGroup(groups);
        written += AddList(pack, groups, NCFG_ITEM_PARTITION_GROUP);
    }
    return written;
}

namespace
{

// One single-record block per node that reports a schedule.
int ListSchedules(const CDeviceManager::NodeMap& nodes, bool (CLocalNode::*get)(tuint32&),
                  data_item_id itemID, CConfigPack& pack)
{
    int written = 0;
    for (const auto& entry : nodes) {
        // The id is the map key; scheduleID starts at 0 and is filled by the getter.
        _node_schedule_info record = {entry.first, 0};
        // The member pointer decides which schedule is read. A getter that returns false leaves
        // its node out of both the pack and the count, so the result can be smaller than the map.
        if ((entry.second->*get)(record.scheduleID))
            written += AddList(pack, std::list<_node_schedule_info>(1, record), itemID);
    }
    return written;
}

} // namespace

int CDeviceManager::GetAllRecScheduleInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    return ListSchedules(m_ChannelMap, &CLocalNode::GetRecordSchedule, NCFG_ITEM_RECORD_SCHEDULE,
                         pack);
}

int CDeviceManager::GetAllMotionScheduleInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    return ListSchedules(m_ChannelMap, &CLocalNode::GetMotionSchedule, NCFG_ITEM_MOTION_SCHEDULE,
                         pack);
}

// Sensor schedules come from the sensor map, while the record and motion schedules above are both
// read from the channels.
int CDeviceManager::GetAllSensorScheduleInfo(CConfigPack& pack) const
{
    CMySingleLock guard(&m_Lock);
    return ListSchedules(m_SensorMap, &CLocalNode::GetSensorSchedule, NCFG_ITEM_SENSOR_SCHEDULE,
                         pack);
}

// True means that the item id has a listing, not that anything was written: the record count is
// dropped, so an empty tree also gives true. No lock is taken here, since each listing takes its
// own.
bool CDeviceManager::GetItemInfo(unsigned int itemID, CConfigPack& pack) const
{
    typedef int (CDeviceManager::*Listing)(CConfigPack&) const;
    struct Entry
    {
        unsigned int itemID;
        Listing listing;
    };
    // A new listing has to be entered here as well, or GetItemInfo and GetConfigPackByID will
    // answer false for its id.
    static const Entry LISTINGS[] = {
        {NCFG_ITEM_DEVICE_INFO, &CDeviceManager::GetAllDeviceInfo},
        {NCFG_ITEM_DEVICE_CH_INFO, &CDeviceManager::GetAllChannelInfo},
        {NCFG_ITEM_STORAGE_INFO, &CDeviceManager::GetAllStorageInfo},
        {NCFG_ITEM_TRANSFER_INFO, &CDeviceManager::GetAllTransferInfo},
        {NCFG_ITEM_OTHER_SERVER_INFO, &CDeviceManager::GetAllOtherServerInfo},
        {NCFG_ITEM_ID_MAP_INFO, &CDeviceManager::GetAllIDMapInfo},
        {NCFG_ITEM_DISPATCH_TREE, &CDeviceManager::GetAllTransferTreeInfo},
        {NCFG_ITEM_CHANNEL_STORAGE_INFO, &CDeviceManager::GetAllChannelStorageInfo},
        {NCFG_ITEM_AREA_INFO, &CDeviceManager::GetAllAreaInfo},
        {NCFG_ITEM_AREA_TREE, &CDeviceManager::GetAllAreaTreeInfo},
        {NCFG_ITEM_DEVICE_SENSOR_INFO, &CDeviceManager::GetAllSensorInfo},
        {NCFG_ITEM_CH_STREAM_INFO, &CDeviceManager::GetAllChannelStreamInfo},
        {NCFG_ITEM_NET_PARTITION_INFO, &CDeviceManager::GetAllPartitionInfo},
        {NCFG_ITEM_PARTITION_GROUP, &CDeviceManager::GetAllPartitionGroupInfo},
        {NCFG_ITEM_RECORD_SCHEDULE, &CDeviceManager::GetAllRecScheduleInfo},
        {NCFG_ITEM_MOTION_SCHEDULE, &CDeviceManager::GetAllMotionScheduleInfo},
        {NCFG_ITEM_SENSOR_SCHEDULE, &CDeviceManager::GetAllSensorScheduleInfo},
    };
    for (const Entry& entry : LISTINGS) {
        if (entry.itemID == itemID) {
            (this->*entry.listing)(pack);
            return true;
        }
    }
    return false;
}

// Adds the listings in the order of the ids and stops at the first unknown one. For a known, an
// unknown and another known id, the first listing stays in the pack, the third is not tried and
// the result is false.
bool CDeviceManager::GetConfigPackByID(const unsigned int* itemIDs, int count,
                                       CConfigPack& pack) const
{
    // Tested before the pointer, so a request for nothing succeeds even when itemIDs is null.
    if (count <= 0)
        return true;
    if (itemIDs == nullptr)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!GetItemInfo(itemIDs[i], pack))
            return false;
    }
    return true;
}

// Writes one node's record as a single block marked with the given operation. An id that is not
// found sets the last error and leaves the pack untouched.
bool CDeviceManager::GetNodeInfo(tuint32 nodeID, CConfigPack* pack, OPERATOR_TYPE operation) const
{
    CMySingleLock guard(&m_Lock);
    const CLocalNode* node = FindNodeInMap(nodeID);
    if (node == nullptr) {
        CSysHelper::SetLastError(GARNET_ERR_NODE_NOT_FOUND);
        return false;
    }
    // AddNodeToPack ignores a null pack, so the result is true in that case too: it reports that
    // the node exists.
    AddNodeToPack(node, pack, static_cast<unsigned short>(operation));
    return true;
}

// Picks the front of what GetChannelStorageInfo delivers, which is sorted by the key of the
// channel's storage map. out is left unchanged when the result is false.
bool CDeviceManager::FirstStorageOfChannel(tuint32 channelID, ChannelStorageInfo& out) const
{
    std::list<ChannelStorageInfo> assignments;
    GetChannelStorageInfo(channelID, assignments);
    if (assignments.empty())
        return false;
    out = assignments.front();
    return true;
}

// Serves the link items of one node. The lock is held here and taken again in
// GetChannelStorageInfo on the same thread, so m_Lock has to be re-entrant.
bool CDeviceManager::GetNodeCfgInfo(unsigned short itemID, CConfigPack& pack, tuint32 nodeID) const
{
    CMySingleLock guard(&m_Lock);
    if (itemID == NCFG_ITEM_DISPATCH_TREE || itemID == NCFG_ITEM_AREA_TREE) {
        const CLocalNode* node = FindNodeInMap(nodeID);
        if (node == nullptr)
            return false;
        // The link is rebuilt from the parent id the node itself reports, not searched for in the
        // stored link lists, so each tree item needs its own getter.
        const tuint32 parent =
            itemID == NCFG_ITEM_DISPATCH_TREE ? node->GetMDUID() : node->GetAreaParentNodeID();
        const LinkInfo link = {nodeID, parent};
        AddRecordBlock(pack, itemID, OPERATOR_ADD, &link, sizeof(link));
        return true;
    }
    if (itemID == NCFG_ITEM_CHANNEL_STORAGE_INFO) {
        ChannelStorageInfo first;
        // A channel with no storage is a valid answer: the pack gets nothing and the result is
        // still true.
        if (!FirstStorageOfChannel(nodeID, first))
            return true;
        // The node only tells which storage comes first; the record sent is the stored link with
        // the same two ids. The break keeps it to one block should the pair occur twice.
        for (const ChannelStorageInfo& link : m_ChannelStorageList) {
            if (link.channelID == first.channelID && link.storageID == first.storageID) {
                AddRecordBlock(pack, itemID, OPERATOR_ADD, &link, sizeof(link));
                break;
            }
        }
        return true;
    }
    return false;
}

// Appends to out without clearing it, so a caller wanting just this channel must pass an empty
// list. The result is 1 whether or not the channel exists; only the list shows whether anything
// was found.
int CDeviceManager::GetChannelStorageInfo(const unsigned int& channelID,
                                          std::list<ChannelStorageInfo>& out) const
{
    CMySingleLock guard(&m_Lock);
    CLocalNode* channel = FindIn(m_ChannelMap, channelID);
    if (channel == nullptr)
        return 1;
    std::map<tuint32, tuint32> storages;
    channel->GetAllStorageForChannel(storages);
    // std::map iterates in ascending key order: keys 7 and 3 come out as 3, then 7.
    // FirstStorageOfChannel depends on this to give a repeatable answer.
    for (const auto& entry : storages) {
        const ChannelStorageInfo record = {channelID, entry.first, entry.second};
        out.push_back(record);
    }
    return 1;
}

int CDeviceManager::GetChannelStorageInfoForOneStorageID(unsigned short itemID, CConfigPack& pack,
                                                         tuint32 storageID) const
{
    if (itemID != NCFG_ITEM_CHANNEL_STORAGE_INFO)
        CSysHelper::SetLastError(GARNET_ERR_ITEM_NOT_SERVED);
    CMySingleLock guard(&m_Lock);
    // Each matching link becomes a block of its own, in list order. The return value does not tell
    // how many were written.
    for (const ChannelStorageInfo& link : m_ChannelStorageList) {
        if (link.storageID == storageID)
            AddRecordBlock(pack, NCFG_ITEM_CHANNEL_STORAGE_INFO, OPERATOR_ADD, &link, sizeof(link));
    }
    return 0;
}
