// A channel's client recording: its record schedule and its record stream.
#include "Tessel.h"

#include "CCurrentRecords.h"
#include "CConfigPack.h"
#include "CPackRecords.h"
#include "ConfigPackItemID.h"
#include "Garnet.h"
#include "NodeConfigStruct.h"

using namespace CONFIGPACK_STRUCT;
namespace ID = CONFIGPACK_DATA_ITEM_ID;

namespace {

// The channel's record schedule record in the node tree; false when it has none.
bool CurrentRecordSchedule(unsigned int channelID, _node_schedule_info& current)
{
    unsigned int itemID = ID::NCFG_ITEM_RECORD_SCHEDULE;
    CConfigPack listing;
    if (!GARNET_GetConfigPackByID(&itemID, 1, listing))
        return false;
    CBlockInfoIterator blocks(listing, static_cast<int>(itemID));
    while (blocks.HasNext()) {
        CExplainBlock block(blocks.GetNext());
        while (const _node_schedule_info* record = block.GetNext<_node_schedule_info>()) {
            if (record->nodeID == channelID) {
                // Copied out, because the pointer refers to data of listing, which is destroyed
                // when the function returns. The first match ends the search.
                current = *record;
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool TESSEL_ApplyRecSchedule(CConfigPack& pack, unsigned int channelID, unsigned int scheduleID)
{
    _ncfg_device_ch_info channel;
    if (!CCurrentRecords::Channel(channelID, channel))
        return false;
    _node_schedule_info current;
    // Whether a record exists decides between add and modify below, and whether there is anything
    // to delete.
    const bool has = CurrentRecordSchedule(channelID, current);
    // Schedule 0 takes the channel's schedule away. A channel that has none also gives true, with
    // nothing appended, so clearing twice is harmless.
    if (scheduleID == 0) {
        if (has)
            CPackRecords::Append(pack, ID::NCFG_ITEM_RECORD_SCHEDULE, OPERATOR_DELETE, current);
        return true;
    }
    _node_schedule_info record;
    record.nodeID = channelID;
    record.scheduleID = scheduleID;
    CPackRecords::Append(pack, ID::NCFG_ITEM_RECORD_SCHEDULE, has ? OPERATOR_MODIFY : OPERATOR_ADD, record);
    return true;
}

bool TESSEL_SetRecStream(CConfigPack& pack, unsigned int channelID, ZORM_DEFINE::ULMO_STREAM_TYPE streamType)
{
    // Checked before the channel is looked up; both ends of the range, main and sixth stream, are
    // allowed.
    if (streamType < ZORM_DEFINE::ULMO_STREAM_MAIN || streamType > ZORM_DEFINE::ULMO_STREAM_SIXTH)
        return false;
    _ncfg_device_ch_info channel;
    if (!CCurrentRecords::Channel(channelID, channel))
        return false;
    // The enum value is stored as it is. The rest of the channel record was just read and goes
    // back unchanged, so the main, sub and mobile streams keep their settings.
    channel.recordStream = static_cast<tuint8>(streamType);
    CPackRecords::Append(pack, ID::NCFG_ITEM_DEVICE_CH_INFO, OPERATOR_MODIFY, channel);
    return true;
}
