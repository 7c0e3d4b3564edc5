// A storage server (type 9): its record, partition groups, partition states and the channels it
// records (channel id to partition group, and the channel nodes). Four independent locks; the
// channel map and the channel list may disagree for a moment while a channel is added or removed.
#pragma once

#include "CServerNode.h"

class CStorageServerNode : public CServerNode<CONFIGPACK_STRUCT::_ncfg_storage_info>
{
public:
    explicit CStorageServerNode(const CONFIGPACK_STRUCT::_ncfg_storage_info& info);

    bool InsertChannelForStorage(CLocalNode* channel, tuint32 partitionGroupID) override;
    bool DeleteChannelForStorage(CLocalNode* channel, tuint32 partitionGroupID) override;
    int GetAllChannelForStorage(std::list<CLocalNode*>& out) override;
    CLocalNode* CreateSameNode() const override;
    bool SetPartitionGroup(const std::list<CONFIGPACK_STRUCT::_partition_group>& groups) override;
    tuint32 GetPartitionGroupID(tuint32 channelID) const override;
    bool GetPartitionGroup(std::list<CONFIGPACK_STRUCT::_partition_group>& out) override;
    bool GetPartitionInfo(std::list<_net_partition_info>& out) override;
    // The group of the first record of kind 1; 1 when there is none.
    tuint32 GetDefaultPartitionGroupID() override;
    bool SetPartitionState(const std::list<_net_partition_info>& partitions) override;

protected:
    ~CStorageServerNode() override;

private:
    CLock m_GroupLock;
    std::list<CONFIGPACK_STRUCT::_partition_group> m_PartitionGroups;
    mutable CLock m_StateLock;
    std::list<_net_partition_info> m_PartitionStates;
    mutable CLock m_ChannelMapLock;
    std::map<tuint32, tuint32> m_ChannelMap;
    CLock m_ChannelListLock;
    // Each entry holds a reference, so a channel deleted from the tree while this server still
    // records it stays valid until its assignment goes.
    std::list<CLocalNode*> m_ChannelList;
};
