/*
 * Holds a storage server's record, the channels it records, its partition groups and its partition
 * states. A channel is kept twice: m_ChannelList holds the counted node, and m_ChannelMap gives
 * its partition group by channel id without touching the node. The list, the map, the groups and
 * the states have a lock each, and the methods leave one before they enter another.
 */
#include "CStorageServerNode.h"

#include "CMySingleLock.h"
#include "NodeList.h"

#include <algorithm>

namespace
{
const tuint32 STORAGE_NODE_TYPE = 9;
// The answer when no stored group is of the default kind; callers cannot tell it from a default
// group whose id is 1.
const tuint32 NO_DEFAULT_GROUP = 1;
}

CStorageServerNode::CStorageServerNode(const CONFIGPACK_STRUCT::_ncfg_storage_info& info)
    : CServerNode(info, STORAGE_NODE_TYPE)
{
}

CStorageServerNode::~CStorageServerNode()
{
    CMySingleLock guard(&m_ChannelListLock);
    // Gives back the reference of each list entry. The map holds only ids, so it needs no such
    // step.
    for (CLocalNode* channel : m_ChannelList)
        channel->Release();
    m_ChannelList.clear();
}

bool CStorageServerNode::InsertChannelForStorage(CLocalNode* channel, tuint32 partitionGroupID)
{
    if (channel == nullptr)
        return false;
    {
        CMySingleLock guard(&m_ChannelMapLock);
        // insert keeps an existing entry: a channel stored with group 2 stays at 2 when it is
        // inserted again with 3, until DeleteChannelForStorage erases it.
        m_ChannelMap.insert(std::make_pair(channel->GetNodeID(), partitionGroupID));
    }
    return NodeList::Add(m_ChannelListLock, m_ChannelList, channel);
}

bool CStorageServerNode::DeleteChannelForStorage(CLocalNode* channel, tuint32 /*partitionGroupID*/)
{
    if (channel == nullptr)
        return false;
    {
        CMySingleLock guard(&m_ChannelMapLock);
        m_ChannelMap.erase(channel->GetNodeID());
    }
    bool removed = false;
    {
        CMySingleLock guard(&m_ChannelListLock);
        auto it = std::find(m_ChannelList.begin(), m_ChannelList.end(), channel);
        if (it != m_ChannelList.end()) {
            m_ChannelList.erase(it);
            removed = true;
        }
    }
    // Released only when an entry was removed, since the reference belongs to that entry. It
    // happens outside the lock because it may be the last one and run the channel's destructor.
    if (removed)
        channel->Release();
    return removed;
}

int CStorageServerNode::GetAllChannelForStorage(std::list<CLocalNode*>& out)
{
    return NodeList::Snapshot(m_ChannelListLock, m_ChannelList, out);
}

CLocalNode* CStorageServerNode::CreateSameNode() const
{
    CMySingleLock guard(&m_StateLock);
    CStorageServerNode* copy = new CStorageServerNode(m_Info);
    // Partition states go along with the record; channels and groups do not.
    copy->m_PartitionStates = m_PartitionStates;
    return copy;
}

bool CStorageServerNode::SetPartitionGroup(
    const std::list<CONFIGPACK_STRUCT::_partition_group>& groups)
{
    CMySingleLock guard(&m_GroupLock);
    m_PartitionGroups = groups;
    return true;
}

tuint32 CStorageServerNode::GetPartitionGroupID(tuint32 channelID) const
{
    CMySingleLock guard(&m_ChannelMapLock);
    auto it = m_ChannelMap.find(channelID);
    // 0 for a channel that is not in the map, the same answer as the base class gives.
    return it == m_ChannelMap.end() ? 0 : it->second;
}

bool CStorageServerNode::GetPartitionGroup(std::list<CONFIGPACK_STRUCT::_partition_group>& out)
{
    CMySingleLock guard(&m_GroupLock);
    // Assigns instead of appending, so what the caller had in the list is lost.
    out = m_PartitionGroups;
    return true;
}

bool CStorageServerNode::GetPartitionInfo(std::list<_net_partition_info>& out)
{
    CMySingleLock guard(&m_StateLock);
    out = m_PartitionStates;
    return true;
}

tuint32 CStorageServerNode::GetDefaultPartitionGroupID()
{
    CMySingleLock guard(&m_GroupLock);
    for (const CONFIGPACK_STRUCT::_partition_group& group : m_PartitionGroups) {
        // The first default group in stored order wins.
        if (group.groupType == CONFIGPACK_STRUCT::PARTITION_GROUP_DEFAULT)
            return static_cast<tuint32>(group.partitionGroupID);
    }
    return NO_DEFAULT_GROUP;
}

bool CStorageServerNode::SetPartitionState(const std::list<_net_partition_info>& partitions)
{
    CMySingleLock guard(&m_StateLock);
    // Replaces the whole list: partitions missing from the new one are dropped, and an empty list
    // clears the states.
    m_PartitionStates = partitions;
    return true;
}
