/*
 * Builds a map from id to right mask, choosing each mask by the administrator flag. ForUser walks
 * the devices and hands each one's channel list to AddDevice, which can also extend an existing
 * map by a single device.
 */
#include "CDefaultRights.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"

unsigned long long CDefaultRights::DeviceMask(bool administrator)
{
    return administrator ? DEVICE_ADMIN : DEVICE_OPERATOR;
}

unsigned long long CDefaultRights::ChannelMask(bool administrator)
{
    return administrator ? CHANNEL_ADMIN : CHANNEL_OPERATOR;
}

void CDefaultRights::AddDevice(RightMap& rights, unsigned int deviceID,
                               const std::vector<unsigned int>& channels, bool administrator)
{
    // Assignment replaces a mask already held. For an administrator, device 20 with channel 21
    // gives 0x1C0 on 20 and 0x3F on 21.
    rights[deviceID] = DeviceMask(administrator);
    for (unsigned int channel : channels)
        rights[channel] = ChannelMask(administrator);
}

CDefaultRights::RightMap CDefaultRights::ForUser(unsigned int userID, bool administrator)
{
    RightMap rights;
    rights[userID] = administrator ? SYSTEM_ADMIN : SYSTEM_OPERATOR;
    CPUIterator devices;
    while (devices.HasNext()) {
        const CLocalNode* device = devices.GetNext();
        std::vector<unsigned int> channels;
        CDevCHIterator children(device->GetNodeID());
        while (children.HasNext())
            channels.push_back(children.GetNext()->GetNodeID());
        AddDevice(rights, device->GetNodeID(), channels, administrator);
    }
    return rights;
}
