/*
 * Collects the node tree into one pack. CDeviceManager first writes the device side, then the
 * storage nodes are walked for their groups and partitions. The device and channel records are
 * next read back from the pack to find the nodes whose schedules follow, and the storage and area
 * items come last.
 */
#include "CSaveDeviceManager.h"

#include "CDeviceManager.h"
#include "CIteratorBase.h"

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace
{

void AddOneSchedule(CConfigPack& pack, data_item_id itemID, tuint32 nodeID, tuint32 scheduleID)
{
    const _node_schedule_info record = {nodeID, scheduleID};
    pack.AddListItemInfo(std::list<_node_schedule_info>(1, record), itemID, OPERATOR_ADD, 0);
}

// Every record of the pack's blocks of one item id (also blocks the caller put there).
template <typename Record, typename Visit>
void ForEachRecord(const CConfigPack& pack, data_item_id itemID, Visit visit)
{
    // The block list is fetched before the first visit, so blocks that a visit adds to the pack
    // are not walked by this loop.
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetItemBlockInfoList(itemID, blocks);
    for (const CConfigPack::_data_block_info& block : blocks) {
        CExplainBlock reader(block);
        while (const Record* record = reader.GetNext<Record>())
            visit(*record);
    }
}

} // namespace

int CSaveDeviceManager::GetAllDeviceInfo(CConfigPack& pack)
{
    CDeviceManager* manager = CDeviceManager::Instance();
    // These calls must come before the ForEachRecord passes, which find their nodes through the
    // device and channel records in the pack.
    manager->GetAllChannelInfo(pack);
    manager->GetAllSensorInfo(pack);
    manager->GetAllDeviceInfo(pack);
    manager->GetAllChannelStreamInfo(pack);
    manager->GetAllTransferInfo(pack);
    manager->GetAllTransferTreeInfo(pack);
    manager->GetAllOtherServerInfo(pack);
    manager->GetAllIDMapInfo(pack);

    CMSUIterator storages;
    while (storages.HasNext()) {
        CLocalNode* storage = storages.GetNext();
        // New lists for each storage, so that one server's records are not written again with the
        // next one's.
        std::list<_partition_group> groups;
        storage->GetPartitionGroup(groups);
        pack.AddListItemInfo(groups, NCFG_ITEM_PARTITION_GROUP, OPERATOR_ADD, 0);
        std::list<_net_partition_info> partitions;
        storage->GetPartitionInfo(partitions);
        pack.AddListItemInfo(partitions, NCFG_ITEM_NET_PARTITION_INFO, OPERATOR_ADD, 0);
    }

    ForEachRecord<_ncfg_device_info>(pack, NCFG_ITEM_DEVICE_INFO, [&](const _ncfg_device_info& d) {
        CDevSensorIterator sensors(static_cast<tuint32>(d.nodeID));
        while (sensors.HasNext()) {
            CLocalNode* sensor = sensors.GetNext();
            tuint32 scheduleID = 0;
            // A sensor that answers false gets no record at all, rather than one with schedule 0.
            if (sensor->GetSensorSchedule(scheduleID))
                AddOneSchedule(pack, NCFG_ITEM_SENSOR_SCHEDULE, sensor->GetNodeID(), scheduleID);
        }
    });
    ForEachRecord<_ncfg_device_ch_info>(
        pack, NCFG_ITEM_DEVICE_CH_INFO, [&](const _ncfg_device_ch_info& c) {
            COneNodeIterator one(static_cast<tuint32>(c.nodeID));
            CLocalNode* channel = one.GetNode();
            // The channel may have been removed since its record was written, because no lock
            // spans the steps.
            if (channel == nullptr)
                return;
            tuint32 scheduleID = 0;
            if (channel->GetRecordSchedule(scheduleID))
                AddOneSchedule(pack, NCFG_ITEM_RECORD_SCHEDULE, channel->GetNodeID(), scheduleID);
            // scheduleID may still hold the record schedule; the test keeps it from being written
            // as a motion schedule when the call gives false.
            if (channel->GetMotionSchedule(scheduleID))
                AddOneSchedule(pack, NCFG_ITEM_MOTION_SCHEDULE, channel->GetNodeID(), scheduleID);
        });

    manager->GetAllStorageInfo(pack);
    manager->GetAllChannelStorageInfo(pack);
    manager->GetAllAreaInfo(pack);
    manager->GetAllAreaTreeInfo(pack);
    return 1;
}
