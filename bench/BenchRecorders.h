// A recorder with its channels put into the node manager's tree, as the program loads it from
// its database, for the benchmarks that run the device SDK against the simulator.
#pragma once

#include "CConfigPack.h"
#include "Garnet.h"
#include "NodeConfigStruct.h"

#include <cstdio>
#include <cstring>

namespace bench {

inline void ApplyRecord(tuint32 itemID, const void* record, tuint64 size)
{
    CONFIGPACK_STRUCT::NCFG_ITEM_HEAD head;
    std::memset(&head, 0, sizeof(head));
    head.itemID = itemID;
    head.num = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
    head.subLen = size;
    head.len = size;
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, static_cast<const char*>(record));
    GARNET_UpdateNodeInfo(&pack);
}

// A maker's DVR at 127.0.0.1:port (user admin, password 123456); channel i is node id + 1 + i.
inline void AddRecorder(tuint32 id, unsigned short port, int channels)
{
    CONFIGPACK_STRUCT::_ncfg_device_info device;
    std::memset(&device, 0, sizeof(device));
    device.nodeID = id;
    std::snprintf(device.connectIP, sizeof(device.connectIP), "127.0.0.1");
    device.port = port;
    device.channelNum = static_cast<tuint32>(channels);
    std::snprintf(device.userName, sizeof(device.userName), "admin");
    std::snprintf(device.password, sizeof(device.password), "123456");
    device.nodeType = 258;
    ApplyRecord(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_INFO, &device, sizeof(device));
    for (int i = 0; i < channels; ++i) {
        CONFIGPACK_STRUCT::_ncfg_device_ch_info channel;
        std::memset(&channel, 0, sizeof(channel));
        channel.devID = id;
        channel.channelNum = static_cast<tuint32>(i);
        channel.nodeID = id + 1 + static_cast<tuint32>(i);
        ApplyRecord(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_CH_INFO, &channel, sizeof(channel));
    }
}

} // namespace bench
